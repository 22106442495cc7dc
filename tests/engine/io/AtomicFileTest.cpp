/*
 * Checks that AtomicFile::Write replaces a file as a whole or not at all. The data goes to a
 * temporary file that is then renamed over the target, so the tests look at three things
 * afterwards: the content, the permission bits, and the folder listing, which would show a
 * leftover temporary file. Each test works in a folder of its own that the fixture creates and
 * removes.
 */
#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

namespace fs = std::filesystem;
using Engine::AtomicFile;

// A view, not a copy: a temporary string passed here lives just until the end of the full
// expression, which is long enough for the Write call around it.
std::span<const std::byte> AsBytes(const std::string& text)
{
    return std::as_bytes(std::span(text.data(), text.size()));
}

// A file that cannot be opened also reads as an empty string, so an empty result does not prove
// that the file exists.
std::string Content(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AtomicFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        mFolder = fs::temp_directory_path() / ("vl-atomic." + std::to_string(getpid()));
        fs::remove_all(mFolder);
        fs::create_directories(mFolder);
    }
    void TearDown() override { fs::remove_all(mFolder); }

    // Only the named files are in the folder: no temporary file survived.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mFolder))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path mFolder;
};

TEST_F(AtomicFileTest, CreatesAndReplacesWholeFiles)
{
    const fs::path file = mFolder / "CareerData.ZKT";
    ASSERT_TRUE(AtomicFile::Write(file, AsBytes("a longer first content")));
    EXPECT_EQ(Content(file), "a longer first content");
    // A shorter save leaves nothing of the longer one behind.
    ASSERT_TRUE(AtomicFile::Write(file, AsBytes("short")));
    EXPECT_EQ(Content(file), "short");
    ASSERT_TRUE(AtomicFile::Write(file, std::span<const std::byte>{}));
    EXPECT_EQ(Content(file), "");
    EXPECT_EQ(Entries(), std::vector<std::string>{"CareerData.ZKT"});

    // The struct keyword is required because stat is also the name of the function.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask removes the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(AtomicFileTest, KeepsThePermissionsOfTheFileItReplaces)
{
    const fs::path file = mFolder / "private.bin";
    ASSERT_TRUE(AtomicFile::Write(file, AsBytes("one")));
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(AtomicFile::Write(file, AsBytes("two")));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(AtomicFileTest, AFileItsOwnerCouldNotReadIsReplacedByOneItCan)
{
    // Mode 0000 (left by a run under another user) kept as it was would make
    // the next start unable to read what was just saved.
    const fs::path file = mFolder / "locked.bin";
    ASSERT_TRUE(AtomicFile::Write(file, AsBytes("one")));
    ASSERT_EQ(::chmod(file.c_str(), 0040), 0);
    ASSERT_TRUE(AtomicFile::Write(file, AsBytes("two")));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // 0040 from the old file plus the owner's read and write, 0600, gives 0640.
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the group's bits are kept, the owner's added";
}

TEST_F(AtomicFileTest, FailuresSayWhyAndLeaveTheFolderAsItWas)
{
    auto missing = AtomicFile::Write(mFolder / "no-such-folder" / "save.bin", AsBytes("x"));
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.mError.find("cannot create a temporary file"), std::string::npos) << missing.mError;

    // A folder in the way of the file: the rename fails after the data was
    // written, and the temporary file must go.
    fs::create_directories(mFolder / "save.bin" / "inside");
    auto blocked = AtomicFile::Write(mFolder / "save.bin", AsBytes("x"));
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.mError.find("cannot replace"), std::string::npos) << blocked.mError;
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.bin"});
    EXPECT_TRUE(fs::is_directory(mFolder / "save.bin" / "inside"));
}

TEST_F(AtomicFileTest, WritesIntoTheWorkingFolderForABareName)
{
    const fs::path previous = fs::current_path();
    fs::current_path(mFolder);
    const auto result = AtomicFile::Write("bare.bin", AsBytes("here"));
    // The working folder belongs to the whole process, so it is restored before the first ASSERT,
    // which would leave the test on failure.
    fs::current_path(previous);
    ASSERT_TRUE(result) << result.mError;
    EXPECT_EQ(Content(mFolder / "bare.bin"), "here");
}

} // namespace
