// The typed layer: which object graphs count as a career save. Streams are
// built by hand or patched from the writer's output.
#include "CareerSaveStreams.h"

#include "game/Career/CareerSave.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using DefaultNamespace::CareerSaveRecord;
using DefaultNamespace::PlayerCharacterRecord;
using DefaultNamespace::ReadCareerSave;
using DefaultNamespace::WriteCareerSave;
using NrbfTest::StreamBuilder;
using M = StreamBuilder;

// Gives the patch cases a well-formed stream to spoil. Each map holds at least one entry, because
// a case such as UnknownPairMember replaces the member names of a pair, and these would not be
// there to find if the maps were empty.
std::vector<std::byte> Written()
{
    CareerSaveRecord record{{{1, 5}, {4, 2}}, {{1, 1}}, PlayerCharacterRecord{1, {{0, true}, {1, true}}}};
    return WriteCareerSave(record);
}

// Fills in a shape that reads correctly, lets the caller alter it and then builds the stream, so a
// case states just its one departure. CareerGotLevel is not part of the shape and is stored empty.
std::vector<std::byte> Graph(std::function<void(NrbfTest::CareerShape&)> change)
{
    NrbfTest::CareerShape career;
    career.mTimes = {{1, 5}, {2, 7}};
    career.mUnlock = {{0, true}, {1, false}};
    change(career);
    return NrbfTest::CareerGraph(career);
}

// The root's class name may carry a namespace as long as its last part is CareerSaveData;
// RootNameOnlyEndsAlike below is the counterpart that must fail. The pair array of length zero
// behind CareerGotLevel has to read as an empty map, not as an error.
TEST(CareerSaveMappingTest, ReadsTheShapeOfOlderRuntimesWithOtherNames)
{
    // Pair arrays stored even for an empty map, 2.0 runtime names, another
    // library and a namespace on the root class.
    auto record = ReadCareerSave(Graph([](auto& c) { c.mRoot = "Game.Career.CareerSaveData"; }));
    ASSERT_TRUE(record) << record.Error();
    EXPECT_EQ(record.Value().mCareerTimes, (std::map<std::int32_t, std::int32_t>{{1, 5}, {2, 7}}));
    EXPECT_TRUE(record.Value().mCareerGotLevel.empty());
    ASSERT_TRUE(record.Value().mPlayerCharacterData);
    EXPECT_EQ(record.Value().mPlayerCharacterData->mUnlockDict,
              (std::map<std::int32_t, bool>{{0, true}, {1, false}}));
}

struct BadRecord
{
    const char* mName;
    // A function rather than the bytes, so a stream is built when its case runs and not while the
    // static table is being set up.
    std::function<std::vector<std::byte>()> mMake;
    // A part of the expected message, searched for as a substring; it has to be specific enough
    // that a refusal for another reason does not match.
    const char* mError;
};

// Cases either vary the shape, patch written bytes or build a stream by hand. The patches swap
// names for others of equal length, as names in the stream are length-prefixed: CareerTimes and
// CareerTimez both take 11 bytes, and the \x13 before PlayerCharacterData is its 19. A replacement
// of another length would break the parsing before the typed layer saw the name.
const BadRecord cBadRecords[] = {
    {"OtherRootClass", [] { return Graph([](auto& c) { c.mRoot = "Game.SettingsData"; }); },
     "'Game.SettingsData', not a CareerSaveData"},
    {"RootNameOnlyEndsAlike", [] { return Graph([](auto& c) { c.mRoot = "MyCareerSaveData"; }); },
     "not a CareerSaveData"},
    {"UnlockDictOfInts", [] { return Graph([](auto& c) { c.mUnlockValueType = "System.Int32"; }); },
     "not a Dictionary of Int32 to Boolean"},
    {"DuplicateKey", [] { return Graph(
                              [](auto& c) {
                                  // The same key with two different values: accepting either pair
                                  // would silently drop the other, so the whole record is refused.
                                  c.mTimes = {{3, 1}, {3, 2}};
                              }); },
     "CareerTimes: key 3 is stored twice"},
    {"NullPair", [] { return Graph([](auto& c) { c.mNullFirstPair = true; }); },
     "CareerTimes: key/value pair 0 is null"},
    {"BucketsWithoutPairs", [] { return Graph([](auto& c) { c.mTimesWithoutPairs = true; }); },
     "CareerTimes: the key/value pairs are missing"},
    {"UnknownRootMember", [] { return NrbfTest::Patch(Written(), "CareerTimes", "CareerTimez"); },
     "unexpected member 'CareerTimez'"},
    {"UnknownCharacterMember", [] { return NrbfTest::Patch(Written(), "CurrSelected", "CurrSelectee"); },
     "playerCharacterData: unexpected member 'CurrSelectee'"},
    {"UnknownDictionaryMember", [] { return NrbfTest::Patch(Written(), "KeyValuePairs", "KeyValuePairz"); },
     "unexpected member 'KeyValuePairz'"},
    {"UnknownPairMember", [] { return NrbfTest::Patch(Written(), "\x03key\x05value", "\x03kez\x05value"); },
     "unexpected member 'kez'"},
    {"NotAComparer",
     []
     { return NrbfTest::Patch(Written(), "GenericEqualityComparer`1[[", "GenericEqualityCompXrer`1[[", 1); },
     "comparer is a"},
    {"CharacterDataOfAnotherClass",
     []
     { return NrbfTest::Patch(Written(), "\x13PlayerCharacterData\x02", "\x13PlayerInventoryData\x02", 1); },
     "a 'PlayerInventoryData', not a PlayerCharacterData"},
    {"MapMemberHoldsAString",
     []
     {
         // Object 3 has the right generic class name but a single member, Version, which holds a
         // string instead of a number. The expected message is about the absent Comparer, not
         // about the string.
         const std::string dict = NrbfTest::IntDictionaryName("System.Int32");
         return StreamBuilder()
             .Header(1)
             .Library(2, "Game")
             .Class(1, "CareerSaveData",
                    {M::System("CareerTimes", dict), M::System("CareerGotLevel", dict),
                     M::Object("playerCharacterData")},
                    2)
             .Ref(3)
             .Null()
             .Null()
             .Class(3, "Dictionary`2[[System.Int32],[System.Int32]]", {M::Object("Version")})
             .String(4, "1")
             .End()
             .Take();
     },
     "CareerTimes: 'Dictionary`2[[System.Int32],[System.Int32]]' has no member 'Comparer'"},
    {"MissingRootMember",
     []
     {
         // A member that is absent differs from one that is null: CareerTimes is null here, which
         // is allowed, and the refusal comes from CareerGotLevel not being declared.
         return StreamBuilder()
             .Header(1)
             .Library(2, "Game")
             .Class(1, "CareerSaveData", {M::Object("CareerTimes")}, 2)
             .Null()
             .End()
             .Take();
     },
     "'CareerSaveData' has no member 'CareerGotLevel'"},
    {"CounterIsABoolean",
     []
     {
         // Both counter maps are null, which the reader accepts, so the one thing wrong is the
         // type of CurrSelected. The reference to object 3 is written before the object itself.
         return StreamBuilder()
             .Header(1)
             .Library(2, "Game")
             .Class(1, "CareerSaveData",
                    {M::Object("CareerTimes"), M::Object("CareerGotLevel"), M::Object("playerCharacterData")},
                    2)
             .Null()
             .Null()
             .Ref(3)
             .Class(3, "PlayerCharacterData", {M::Boolean("CurrSelected"), M::Object("UnlockDict")}, 2)
             .Bool(true)
             .Null()
             .End()
             .Take();
     },
     "member 'CurrSelected' is not an Int32"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadRecord. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadRecord& bad, std::ostream* out)
{
    *out << bad.mName;
}

class CareerSaveBadRecordTest : public testing::TestWithParam<BadRecord>
{
};

TEST_P(CareerSaveBadRecordTest, IsRefused)
{
    auto record = ReadCareerSave(GetParam().mMake());
    ASSERT_FALSE(record);
    EXPECT_NE(record.Error().find(GetParam().mError), std::string::npos) << record.Error();
}

// The case names become part of the test names, so each mName must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Records, CareerSaveBadRecordTest, testing::ValuesIn(cBadRecords),
                         [](const testing::TestParamInfo<BadRecord>& info) { return info.param.mName; });

// All three root members are present but null. The result must equal a default record: two empty
// maps and no character data, rather than character data with default values.
TEST(CareerSaveMappingTest, NullReferencesReadAsEmptyOrAbsent)
{
    auto record = ReadCareerSave(
        StreamBuilder()
            .Header(1)
            .Library(2, "Game")
            .Class(1, "CareerSaveData",
                   {M::Object("CareerTimes"), M::Object("CareerGotLevel"), M::Object("playerCharacterData")},
                   2)
            .Null()
            .Null()
            .Null()
            .End()
            .Take());
    ASSERT_TRUE(record) << record.Error();
    EXPECT_EQ(record.Value(), CareerSaveRecord{});
}

} // namespace
