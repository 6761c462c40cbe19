/*
 * Checks the name rules and the folder-bound file helpers. A table gives, for each name, the
 * problem that CheckFileName and CheckRelativePath must report, and the Is... forms must be true
 * exactly when that problem is None. A fixture builds a fresh temporary root holding folder,
 * folder/sub and a sibling outside, and removes it after each test. The file tests check that
 * writes replace old contents and reach subfolders, and that links, parent steps and absolute
 * names that lead out of the folder fail without creating anything outside.
 */
#include "common/SafeFileName.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct NameCase {
    std::string name;
    FileNameProblem asFileName;
    FileNameProblem asRelativePath;
};

TEST(SafeFileNameTest, NamesAreCheckedByEveryRule) {
    using P = FileNameProblem;
    // "../x" is only a Separator as a file name but a DotComponent as a path, and the empty
    // component in "a//b" or after "a/" counts as Empty; a backslash outranks dots, so "..\x"
    // reports Backslash in both checks.
    const NameCase cases[] = {
        {"bob", P::None, P::None},
        {"rain.wav", P::None, P::None},
        {"..hidden", P::None, P::None},
        {"a b", P::None, P::None},
        {"sounds/rain.wav", P::Separator, P::None},
        {"", P::Empty, P::Empty},
        {"/etc/passwd", P::Absolute, P::Absolute},
        {"/", P::Absolute, P::Absolute},
        {".", P::DotComponent, P::DotComponent},
        {"..", P::DotComponent, P::DotComponent},
        {"../x", P::Separator, P::DotComponent},
        {"a/../../x", P::Separator, P::DotComponent},
        {"a/./b", P::Separator, P::DotComponent},
        {"a/..", P::Separator, P::DotComponent},
        {"a//b", P::Separator, P::Empty},
        {"a/", P::Separator, P::Empty},
        {"a\\b", P::Backslash, P::Backslash},
        {"..\\x", P::Backslash, P::Backslash},
        {std::string("a\0b", 3), P::ControlCharacter, P::ControlCharacter},
        {"a\nb", P::ControlCharacter, P::ControlCharacter},
        {"a\x1f", P::ControlCharacter, P::ControlCharacter},
        {"a\x7f", P::ControlCharacter, P::ControlCharacter},
        // The first bad character decides.
        {"a\x01/b", P::ControlCharacter, P::ControlCharacter},
        {"a/\x01", P::Separator, P::ControlCharacter},
        // Bytes of UTF-8 text are ordinary characters.
        {"caf\xc3\xa9", P::None, P::None},
    };
    for (const NameCase& c : cases) {
        // PrintToString escapes the name, so a failing row that holds NUL or control bytes stays
        // readable in the output.
        SCOPED_TRACE(testing::PrintToString(c.name));
        EXPECT_EQ(CheckFileName(c.name), c.asFileName);
        EXPECT_EQ(CheckRelativePath(c.name), c.asRelativePath);
        EXPECT_EQ(IsSafeFileName(c.name), c.asFileName == P::None);
        EXPECT_EQ(IsSafeRelativePath(c.name), c.asRelativePath == P::None);
    }
}

class OpenInFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "dez-safe-XXXXXX").string();
        // mkdtemp fills in the Xs in place and returns null on failure, which stops the test
        // before any path is built from the pattern.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_folder = m_root / "folder";
        m_outside = m_root / "outside";
        std::filesystem::create_directories(m_folder / "sub");
        std::filesystem::create_directories(m_outside);
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    static std::string Contents(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path m_root;
    std::filesystem::path m_folder;
    std::filesystem::path m_outside;
};

TEST_F(OpenInFolderTest, WritesInsideTheFolderAndReplacesOldContents) {
    // The second text is shorter, so reading back only "say hi\n" shows the old contents were
    // dropped rather than overwritten in place.
    ASSERT_TRUE(WriteFileInFolder(m_folder, "a.cmd", "a long first text\n", 0600));
    ASSERT_TRUE(WriteFileInFolder(m_folder, "a.cmd", "say hi\n", 0600));
    EXPECT_EQ(Contents(m_folder / "a.cmd"), "say hi\n");
    ASSERT_TRUE(WriteFileInFolder(m_folder, "sub/b.wav", "x", 0600));
    EXPECT_EQ(Contents(m_folder / "sub" / "b.wav"), "x");
}

TEST_F(OpenInFolderTest, RefusesNamesAndLinksThatLeadOut) {
    // A dangling link to a file in outside and a link to outside itself, both placed inside the
    // folder, so following either would write outside.
    std::filesystem::create_symlink(m_outside / "victim", m_folder / "link.cmd");
    std::filesystem::create_directory_symlink(m_outside, m_folder / "linkdir");

    EXPECT_FALSE(WriteFileInFolder(m_folder, "link.cmd", "x", 0600));
    EXPECT_FALSE(WriteFileInFolder(m_folder, "linkdir/victim", "x", 0600));
    EXPECT_FALSE(WriteFileInFolder(m_folder, "../outside/victim", "x", 0600));
    EXPECT_FALSE(WriteFileInFolder(m_folder, (m_outside / "victim").string(), "x", 0600));
    // None of the refused writes may have created the link target.
    EXPECT_FALSE(std::filesystem::exists(m_outside / "victim"));

    // errno is cleared first so that EINVAL can only have come from this OpenInFolder call.
    errno = 0;
    EXPECT_EQ(OpenInFolder(m_folder, "../outside/victim", O_RDONLY), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(WriteFileInFolder(m_folder, "missing/a.cmd", "x", 0600));
}

TEST_F(OpenInFolderTest, TheFolderItselfMayBeALink) {
    // Only the name is held to the folder: the folder path may itself go through a link, and the
    // file lands in the real folder.
    std::filesystem::create_directory_symlink(m_folder, m_root / "alias");
    const int fd = OpenInFolder(m_root / "alias", "made", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "made"));
}

} // namespace
