// The reader against files the .NET formatter wrote (tools/nrbf-peer), and
// the writer against the same bytes.
#include "CareerSaveStreams.h"

#include "game/Career/CareerSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace
{

using DefaultNamespace::CareerSaveRecord;
using DefaultNamespace::ReadCareerSave;
using DefaultNamespace::WriteCareerSave;

std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(NrbfTest::FixtureDir()))
        if (entry.path().extension() == ".bin")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Fixtures whose maps were filled by ascending Adds and hold no nulls: the
// writer must give back the formatter's bytes exactly. The others differ only
// in what the record does not keep (null maps, edit history, a shared map,
// other type names).
const std::set<std::string> cWrittenByteForByte = {
    "first-launch",   "populated",          "many-characters",
    "single-entries", "shield-after-reset", "empty-then-populated",
};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CareerSaveFixtureTest : public testing::TestWithParam<std::string>
{
protected:
    std::vector<std::byte> Stream() const
    {
        return NrbfTest::ReadFileBytes(NrbfTest::FixtureDir() / (GetParam() + ".bin"));
    }
};

TEST_P(CareerSaveFixtureTest, ReadsWhatThePeerWrote)
{
    auto record = ReadCareerSave(Stream());
    ASSERT_TRUE(record) << record.Error();
    const std::string expected = ReadText(NrbfTest::FixtureDir() / (GetParam() + ".txt"));
    EXPECT_EQ(NrbfTest::Describe(record.Value()), NrbfTest::NullMapsAsEmpty(expected));
}

TEST_P(CareerSaveFixtureTest, WriterRoundTripsAndMatchesTheFormatter)
{
    const std::vector<std::byte> original = Stream();
    auto record = ReadCareerSave(original);
    ASSERT_TRUE(record) << record.Error();
    const std::vector<std::byte> written = WriteCareerSave(record.Value());
    auto again = ReadCareerSave(written);
    ASSERT_TRUE(again) << again.Error();
    EXPECT_EQ(NrbfTest::Describe(again.Value()), NrbfTest::Describe(record.Value()));
    if (cWrittenByteForByte.contains(GetParam()))
    {
        ASSERT_EQ(written.size(), original.size());
        const auto mismatch = std::mismatch(written.begin(), written.end(), original.begin());
        EXPECT_TRUE(mismatch.first == written.end())
            << "first difference at byte " << (mismatch.first - written.begin());
    }
}

// A save cut short by a crash or a full disk, at every possible length.
TEST_P(CareerSaveFixtureTest, EveryTruncationIsRefusedWithAMessage)
{
    const std::vector<std::byte> stream = Stream();
    for (std::size_t length = 0; length < stream.size(); ++length)
    {
        auto record = ReadCareerSave(std::span(stream.data(), length));
        ASSERT_FALSE(record) << "a prefix of " << length << " bytes was accepted";
        ASSERT_FALSE(record.Error().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CareerSaveFixtureTest, testing::ValuesIn(FixtureNames()),
                         [](const testing::TestParamInfo<std::string>& info)
                         {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
