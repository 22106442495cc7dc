/*
 * Launches the game on save files it cannot read and checks that it recovers. A table of damaged
 * files, most of them made from the first-launch fixture, drives one parameterised test: write the
 * file, launch, expect a single error, find the original bytes kept aside and a fresh career in
 * place. Two further tests cover repeated failures and a pipe or directory at the save path. Each
 * launch must be ended with Quit() before the save is tampered with again.
 */
#include "CareerTestSupport.h"

#include "game/Career/CareerID.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace
{

using namespace CareerTest;
using DefaultNamespace::CareerID;
using DefaultNamespace::GameDataManager;
using Engine::Log::ELevel;

// Only the beginning of the logged message; the reason follows it directly, so tests compare this
// as a prefix.
constexpr const char* cLoadError = "Error loading save file! Overwriting new one...";

std::vector<std::byte> Text(std::string_view text)
{
    const auto* data = reinterpret_cast<const std::byte*>(text.data());
    return {data, data + text.size()};
}

// Serves both as the raw material for damaged files and as the exact content expected in a newly
// started save.
std::vector<std::byte> FirstLaunch()
{
    return CodecFixture("first-launch.bin");
}

std::vector<std::byte> Truncated(std::size_t length)
{
    std::vector<std::byte> bytes = FirstLaunch();
    // The minimum keeps a length beyond the end from padding the file with zeros instead of
    // cutting it.
    bytes.resize(std::min(length, bytes.size()));
    return bytes;
}

// The first-launch file with one byte sequence replaced (it must occur).
std::vector<std::byte> Patched(const std::vector<std::uint8_t>& from, const std::vector<std::uint8_t>& to)
{
    std::vector<std::byte> bytes = FirstLaunch();
    std::vector<std::byte> pattern(from.size());
    std::transform(from.begin(), from.end(), pattern.begin(), [](std::uint8_t b) { return std::byte{b}; });
    // Only the first match is changed. The new bytes are written over the old from its start and
    // the file keeps its size: a shorter replacement leaves the rest of the match, a longer one
    // runs on into the bytes behind it.
    auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    // A fatal ASSERT cannot be used in a function that returns a value, so the check below keeps a
    // failed search from writing past the end.
    EXPECT_NE(at, bytes.end());
    if (at != bytes.end())
        std::transform(to.begin(), to.end(), at, [](std::uint8_t b) { return std::byte{b}; });
    return bytes;
}

struct BadFile
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* what;
    // A plain function pointer, so the lambdas in the table capture nothing. The bytes are made
    // when the test runs, not when it is registered, and a missing fixture then fails in its own
    // test.
    std::vector<std::byte> (*make)();
};

// The fixture is already a gtest test class, so the parameter comes in through the interface
// alone.
class BadSaveFileTest : public CareerFixture, public testing::WithParamInterface<BadFile>
{
};

// Whatever the file holds, the game logs the failure, keeps the file aside
// for recovery, starts from a new player's career and goes on counting.
TEST_P(BadSaveFileTest, IsKeptAsideAndReplacedByANewCareer)
{
    const std::vector<std::byte> bad = GetParam().make();
    WriteBytes(SavePath(), bad);

    GameDataManager& career = Launch();
    ASSERT_TRUE(career.IsReady());
    const std::vector<std::string> errors = mLog.Texts(ELevel::Error);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    // A reverse search limited to position 0 can match only at the start, which makes it a prefix
    // test.
    EXPECT_EQ(errors[0].rfind(cLoadError, 0), 0u) << errors[0];
    EXPECT_GT(errors[0].size(), std::strlen(cLoadError)) << "the reason is missing";

    const std::vector<fs::path> kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(FileBytes(kept[0]), bad);
    EXPECT_TRUE(Logged(ELevel::Warning, "The unreadable save file is kept as " + kept[0].string()));
    EXPECT_EQ(FileBytes(SavePath()), FirstLaunch());

    // The new career must be usable and not just present: one count has to reach the file, and the
    // next launch has to read it without a second error.
    career.AddTimes(CareerID::speed);
    EXPECT_EQ(Saved().mCareerTimes, (std::map<int, int>{{CareerID::speed, 1}}));
    EXPECT_TRUE(Relaunch().IsReady());
    EXPECT_EQ(mLog.Texts(ELevel::Error).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSaveFileTest,
    testing::Values(BadFile{"Empty", [] { return std::vector<std::byte>{}; }},
                    BadFile{"OneByte", [] { return Truncated(1); }},
                    BadFile{"HeaderOnly", [] { return Truncated(17); }},
                    BadFile{"CutInAName", [] { return Truncated(200); }},
                    BadFile{"CutInThePairs", [] { return Truncated(2700); }},
                    BadFile{"WithoutMessageEnd", [] { return Truncated(2788); }},
                    BadFile{"PlainText", [] { return Text("CareerTimes=1:5\n"); }},
                    BadFile{"Json", [] { return Text("{\"CareerTimes\": {\"1\": 5}}"); }},
                    BadFile{"Png", [] { return Text("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"); }},
                    BadFile{"Zeros", [] { return std::vector<std::byte>(4096); }},
                    // A call record where the library should be: a record kind this
                    // file never holds.
                    BadFile{"WrongRecordKind",
                            [] {
                                // Only the first byte changes: 0c 02 00 00 00 becomes 15 02 00 00
                                // 00.
                                return Patched({0x0c, 0x02, 0x00, 0x00, 0x00}, {0x15});
                            }},
                    // The pair array claims two thousand million elements.
                    BadFile{"HugeArray",
                            []
                            {
                                // The count 4 starts at the last byte of the pattern. The
                                // replacement is three bytes longer and covers the whole count,
                                // which then reads ff ff ff 7f, or 2147483647 in little-endian
                                // order. The reader must refuse it without first allocating that
                                // much.
                                return Patched(
                                    {0x07, 0x09, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04},
                                    {0x07, 0x09, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff,
                                     0xff, 0x7f});
                            }},
                    // The character data's map refers back to the character data.
                    BadFile{"CyclicReference",
                            [] {
                                // Turns the reference to object 7 into one to object 5; the three
                                // zero bytes behind it stay.
                                return Patched({0x09, 0x07, 0x00, 0x00, 0x00}, {0x09, 0x05});
                            }},
                    BadFile{"MissingRoot",
                            [] {
                                // Changes the root id in the header from 1 to 99 (0x63).
                                return Patched({0x00, 0x01, 0x00, 0x00, 0x00}, {0x00, 0x63});
                            }},
                    // Larger than any career file can be.
                    BadFile{"Oversized",
                            []
                            {
                                std::vector<std::byte> bytes = FirstLaunch();
                                // Pads to 2 MiB with zero bytes, leaving the valid content
                                // untouched at the front.
                                bytes.resize(std::size_t{2} << 20);
                                return bytes;
                            }}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.what); });

TEST_F(CareerFixture, EachUnreadableFileIsKeptUnderItsOwnName)
{
    WriteBytes(SavePath(), Text("first"));
    Launch();
    // Ends the first run before the second bad file is put over the new save it wrote.
    Quit();
    WriteBytes(SavePath(), Text("second"));
    Launch();
    std::vector<std::string> contents;
    for (const fs::path& kept : KeptAside())
    {
        const std::vector<std::byte> bytes = FileBytes(kept);
        contents.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Directory order is not defined, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

// Something that is not a plain file where the save should be: reading it
// must neither block (a pipe) nor fail for ever.
TEST_F(CareerFixture, ANonFileInPlaceOfTheSaveIsMovedAside)
{
    ASSERT_EQ(mkfifo(SavePath().c_str(), 0600), 0);
    GameDataManager& career = Launch();
    EXPECT_TRUE(Logged(ELevel::Error, std::string(cLoadError) + "it is not a regular file"));
    ASSERT_EQ(KeptAside().size(), 1u);
    // The pipe itself was moved and not a copy of its content, which could not be read without a
    // writer.
    EXPECT_TRUE(fs::is_fifo(KeptAside()[0]));
    EXPECT_EQ(FileBytes(SavePath()), FirstLaunch());
    Quit();

    // The launch above left a regular file here, and a directory cannot be created under a name
    // that is taken.
    fs::remove(SavePath());
    fs::create_directory(SavePath());
    EXPECT_TRUE(Launch().IsReady());
    // The pipe from the first launch and the directory from this one.
    EXPECT_EQ(KeptAside().size(), 2u);
    EXPECT_TRUE(fs::is_regular_file(SavePath()));
    (void)career;
}

} // namespace
