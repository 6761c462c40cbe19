/*
 * Tests the private command folder. MakePrivate creates the folder or narrows it to mode 0700, and
 * WriteFile replaces a file in one step with mode 0600. TakeFile reads up to a limit and removes
 * the file, but refuses anything other than this user's plain file in a folder only this user can
 * write. Each test works in a fresh temporary root and makes its cmdtmp folder itself, and the
 * last test races a writer thread against a taker to check that only whole files are ever taken.
 */
#include "common/CommandFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using Result = command_folder::TakenFile::Result;
namespace fs = std::filesystem;

class CommandFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dez-cmd-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_folder = m_root / "cmdtmp";
    }
    void TearDown() override { fs::remove_all(m_root); }

    // lstat looks at a link itself rather than its target, and only the permission bits are kept,
    // so results compare directly with octal modes such as 0700.
    static mode_t Mode(const fs::path& path) {
        struct stat info {};
        ::lstat(path.c_str(), &info);
        return info.st_mode & 07777;
    }
    // Reads the whole file as binary; a file that cannot be opened yields an empty string.
    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_root;
    fs::path m_folder;
};

// MakePrivate must succeed both for a new folder and for one already at 0777, ending at 0700 each
// time.
TEST_F(CommandFolderTest, FolderIsMadePrivateOrNarrowed) {
    ASSERT_TRUE(command_folder::MakePrivate(m_folder));
    EXPECT_EQ(Mode(m_folder), 0700u);
    // One left open to everybody by an older copy is ours: it is narrowed.
    ::chmod(m_folder.c_str(), 0777);
    ASSERT_TRUE(command_folder::MakePrivate(m_folder));
    EXPECT_EQ(Mode(m_folder), 0700u);
}

TEST_F(CommandFolderTest, WrittenFilesArePrivateAndReplacedInOneStep) {
    ASSERT_TRUE(command_folder::MakePrivate(m_folder));
    // The longer first contents must not survive the shorter second write, and the file ends up
    // readable and writable by its owner only.
    ASSERT_TRUE(command_folder::WriteFile(m_folder, "p.cmd", "a long first command\n"));
    ASSERT_TRUE(command_folder::WriteFile(m_folder, "p.cmd", "say hi\n"));
    EXPECT_EQ(Contents(m_folder / "p.cmd"), "say hi\n");
    EXPECT_EQ(Mode(m_folder / "p.cmd"), 0600u);
    // No temporary file is left behind.
    EXPECT_EQ(Names(), std::vector<std::string>{"p.cmd"});
    // A link planted under the name is neither followed nor replaced.
    const fs::path outside = m_root / "outside";
    std::ofstream(outside) << "untouched";
    fs::remove(m_folder / "p.cmd");
    fs::create_symlink(outside, m_folder / "p.cmd");
    // The write fails rather than follow or replace the link, and it also fails for a name that
    // climbs out of the folder or a folder that does not exist.
    EXPECT_FALSE(command_folder::WriteFile(m_folder, "p.cmd", "x\n"));
    EXPECT_EQ(Contents(outside), "untouched");
    EXPECT_TRUE(fs::is_symlink(m_folder / "p.cmd"));
    fs::remove(m_folder / "p.cmd");
    EXPECT_EQ(Names(), std::vector<std::string>{});
    EXPECT_FALSE(command_folder::WriteFile(m_folder, "../p.cmd", "x\n"));
    EXPECT_FALSE(command_folder::WriteFile(m_root / "missing", "p.cmd", "x\n"));
}

TEST_F(CommandFolderTest, OnlyThisUsersPlainFilesInAPrivateFolderAreTaken) {
    const fs::path outside = m_root / "outside";
    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> plant;
        Result result;
    };
    const Case cases[] = {
        {"plain file", [](const fs::path& file) { std::ofstream(file) << "look\nrest\n"; },
         Result::Taken},
        {"nothing", [](const fs::path&) {}, Result::Missing},
        {"link", [&](const fs::path& file) { fs::create_symlink(outside, file); }, Result::Refused},
        {"fifo", [](const fs::path& file) { ::mkfifo(file.c_str(), 0600); }, Result::Refused},
        {"folder", [](const fs::path& file) { fs::create_directory(file); }, Result::Refused},
        {"file in a folder others may write to",
         [this](const fs::path& file) {
             std::ofstream(file) << "look\n";
             ::chmod(m_folder.c_str(), 0777);
         },
         Result::Refused},
    };
    // Each case starts from a freshly made private folder and a fresh outside file, then plants
    // one kind of entry at p.cmd.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_folder);
        std::ofstream(outside) << "look\n";
        ASSERT_TRUE(command_folder::MakePrivate(m_folder));
        c.plant(m_folder / "p.cmd");
        // The limit of 6 cuts "look\nrest\n" to "look\nr". A taken file is removed, while a
        // refused one stays in place with its path in why, and a link's target is unchanged.
        const command_folder::TakenFile taken = command_folder::TakeFile(m_folder, "p.cmd", 6);
        EXPECT_EQ(taken.result, c.result);
        if (c.result == Result::Taken) {
            EXPECT_EQ(taken.bytes, "look\nr");
            EXPECT_FALSE(fs::exists(m_folder / "p.cmd"));
        }
        if (c.result == Result::Refused) {
            EXPECT_NE(taken.why.find((m_folder / "p.cmd").string()), std::string::npos);
            // Left alone, and what a link points at untouched.
            EXPECT_TRUE(fs::exists(fs::symlink_status(m_folder / "p.cmd")));
            EXPECT_EQ(Contents(outside), "look\n");
        }
    }
}

TEST_F(CommandFolderTest, AFileOfAnotherUserIsRefused) {
    // Handing a file to another user needs root, so the test skips otherwise. A file owned by
    // NOBODY is refused, and so is any file in a folder owned by NOBODY. MakePrivate will not
    // narrow that folder, which stays at 0777.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file away";
    }
    constexpr uid_t NOBODY = 65534;
    ASSERT_TRUE(command_folder::MakePrivate(m_folder));
    std::ofstream(m_folder / "p.cmd") << "look\n";
    ASSERT_EQ(::chown((m_folder / "p.cmd").c_str(), NOBODY, NOBODY), 0);
    EXPECT_EQ(command_folder::TakeFile(m_folder, "p.cmd", 10).result, Result::Refused);
    // Nor is anything taken from a folder that belongs to another user.
    fs::remove(m_folder / "p.cmd");
    std::ofstream(m_folder / "p.cmd") << "look\n";
    ASSERT_EQ(::chown(m_folder.c_str(), NOBODY, NOBODY), 0);
    EXPECT_EQ(command_folder::TakeFile(m_folder, "p.cmd", 10).result, Result::Refused);
    // Such a folder is not ours to narrow.
    ::chmod(m_folder.c_str(), 0777);
    EXPECT_FALSE(command_folder::MakePrivate(m_folder));
    EXPECT_EQ(Mode(m_folder), 0777u);
}

TEST_F(CommandFolderTest, AReaderNeverMeetsAHalfWrittenFile) {
    // The receiving copy reads as soon as the folder changes, which may be while the
    // sender is still writing.
    ASSERT_TRUE(command_folder::MakePrivate(m_folder));
    // The writer replaces p.cmd fifty times with a 256 KiB line while this thread keeps taking it,
    // and the loop also drains a file left after the writer ends. Because the limit is one byte
    // above the command's length, any taken file that is not a whole command shows up as
    // different.
    const std::string command = std::string(256 * 1024, 'x') + "\n";
    constexpr int WRITES = 50;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < WRITES; ++i) {
            command_folder::WriteFile(m_folder, "p.cmd", command);
        }
        done.store(true);
    });
    int taken = 0;
    int partial = 0;
    while (!done.load() || fs::exists(m_folder / "p.cmd")) {
        const command_folder::TakenFile file =
            command_folder::TakeFile(m_folder, "p.cmd", command.size() + 1);
        if (file.result == Result::Taken) {
            ++taken;
            partial += file.bytes != command ? 1 : 0;
        }
    }
    writer.join();
    EXPECT_GT(taken, 0);
    EXPECT_EQ(partial, 0);
}

} // namespace
