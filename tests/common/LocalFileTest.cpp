/*
 * Tests ReadLocalFile and RefusedFileMessage. ReadLocalFile returns a file's bytes only for a
 * regular file, or a link to one, within the size limit, and otherwise reports why through its
 * problem argument. RefusedFileMessage turns such a problem into text naming the file.
 */
#include "common/LocalFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class LocalFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dez-local-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Writes the bytes in binary mode and returns the path.
    fs::path Write(const char* name, const std::string& bytes) const {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return m_dir / name;
    }

    fs::path m_dir;
};

} // namespace

TEST_F(LocalFileTest, ReadsOnlyRegularFilesUpToTheLimit) {
    constexpr std::size_t LIMIT = 8;
    Write("fits", "12345678");
    Write("over", "123456789");
    Write("empty", "");
    fs::create_symlink(m_dir / "fits", m_dir / "link");
    // A link to /dev/zero counts as not regular, unlike the link to a regular file above. "over"
    // is one byte past the limit of 8, while "fits" is exactly 8.
    fs::create_symlink("/dev/zero", m_dir / "zero");
    fs::create_directory(m_dir / "folder");
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        LocalFileProblem problem;
        const char* bytes;
    };
    const Case cases[] = {
        {"fits", LocalFileProblem::None, "12345678"},
        {"empty", LocalFileProblem::None, ""},
        {"link", LocalFileProblem::None, "12345678"}, // a link to a regular file is read
        {"over", LocalFileProblem::TooLarge, nullptr},
        {"zero", LocalFileProblem::NotRegular, nullptr},
        {"folder", LocalFileProblem::NotRegular, nullptr},
        {"fifo", LocalFileProblem::NotRegular, nullptr}, // and no wait for a writer
        {"missing", LocalFileProblem::CannotOpen, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ReadError is the starting value and no case expects it, so a pass shows each call sets
        // the problem, success included.
        LocalFileProblem problem = LocalFileProblem::ReadError;
        const std::optional<std::string> bytes = ReadLocalFile(m_dir / c.name, &problem, LIMIT);
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(bytes.has_value(), c.bytes != nullptr);
        if (bytes && c.bytes) {
            EXPECT_EQ(*bytes, c.bytes);
        }
    }
}

// Refusals name the file and give a reason, while a file that could not be opened gives an empty
// message.
TEST(RefusedFileMessage, NamesTheFileAndTheReason) {
    EXPECT_EQ(RefusedFileMessage("alias.ndx", LocalFileProblem::NotRegular),
              "alias.ndx is not a regular file: not loaded.");
    EXPECT_EQ(RefusedFileMessage("a", LocalFileProblem::TooLarge),
              "a is larger than 16 MiB: not loaded.");
    EXPECT_EQ(RefusedFileMessage("a", LocalFileProblem::CannotOpen), "");
}
