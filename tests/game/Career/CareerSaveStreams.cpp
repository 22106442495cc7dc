/*
 * Supplies the career save tests with a text form of a record, for comparing, and with hand-built
 * streams, for reading. Describe prints a record line by line, and NullMapsAsEmpty brings text
 * that says null for a map to the same form. CareerGraph writes a root, its dictionaries and the
 * character data as separate records joined by object ids, departing from the regular layout where
 * the CareerShape asks for it. The ids are fixed by hand, so a record and the references to it
 * have to be changed together.
 */
#include "CareerSaveStreams.h"

#include <fmt/format.h>

namespace NrbfTest
{

std::filesystem::path FixtureDir()
{
    return std::filesystem::path(VL_SOURCE_DIR) / "tests/game/Career/fixtures";
}

namespace
{
// The space goes before each entry, so {1: 5, 4: 2} gives "CareerTimes 1:5 4:2" and an empty map
// gives the bare name with no trailing blank. Entries come out in the map's own order, which for
// std::map is key order.
template <class Map, class Format>
std::string MapLine(std::string_view name, const Map& map, Format format)
{
    std::string line(name);
    for (const auto& [key, value] : map)
        line += fmt::format(" {}:{}", key, format(value));
    return line + "\n";
}
} // namespace

std::string Describe(const DefaultNamespace::CareerSaveRecord& record)
{
    auto number = [](std::int32_t v) { return std::to_string(v); };
    std::string text = MapLine("CareerTimes", record.mCareerTimes, number) +
                       MapLine("CareerGotLevel", record.mCareerGotLevel, number);
    // Absent character data ends the text here, with neither a CurrSelected nor an UnlockDict
    // line.
    if (!record.mPlayerCharacterData)
        return text + "playerCharacterData null\n";
    text += fmt::format("CurrSelected {}\n", record.mPlayerCharacterData->mCurrSelected);
    return text + MapLine("UnlockDict", record.mPlayerCharacterData->mUnlockDict,
                          [](bool v) { return v ? "true" : "false"; });
}

std::string NullMapsAsEmpty(std::string text)
{
    // The match includes the line end, and the replacement is exactly what MapLine prints for an
    // empty map. One occurrence per name is replaced, which is enough for the text of one record.
    // "playerCharacterData null" is left alone, since a record can express that state.
    for (std::string_view name : {"CareerTimes", "CareerGotLevel", "UnlockDict"})
    {
        const std::string line = std::string(name) + " null\n";
        if (auto at = text.find(line); at != std::string::npos)
            text.replace(at, line.size(), std::string(name) + "\n");
    }
    return text;
}

// Ids: 1 is the root, 3 and 4 the counter maps, 5 the character data, 6 the comparer that all
// three dictionaries share, 8 the unlock map, and 7, 10 and 9 the pair arrays of 3, 4 and 8. Pairs
// count down from -100 and -200. After each class record its values must follow in the order its
// members were declared.
std::vector<std::byte> CareerGraph(const CareerShape& career)
{
    using M = StreamBuilder;
    StreamBuilder out;
    const std::string intDictionary = IntDictionaryName("System.Int32");
    const std::string boolDictionary = IntDictionaryName(career.mUnlockValueType);
    const std::string comparer =
        "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, mscorlib]]";
    const bool unlockIsBool = career.mUnlockValueType == "System.Boolean";
    auto dictionaryMembers = [&](std::string_view pairs)
    {
        return std::vector<M::Member>{M::Int32("Version"), M::System("Comparer", comparer),
                                      M::Int32("HashSize"),
                                      M::System("KeyValuePairs", std::string(pairs) + "[]")};
    };
    out.Header(1).Library(2, "Game, Version=1.0.0.0");
    out.Class(1, career.mRoot,
              {M::System("CareerTimes", intDictionary), M::System("CareerGotLevel", intDictionary),
               M::Member{"playerCharacterData", Engine::Nrbf::EBinaryType::Class,
                         Engine::Nrbf::EPrimitiveType::Null, "PlayerCharacterData", 2}},
              2)
        .Ref(3)
        .Ref(4)
        .Ref(5);
    // Older runtimes store the pair array even when it is empty.
    if (career.mTimesWithoutPairs)
        out.Class(3, intDictionary,
                  {M::Int32("Version"), M::System("Comparer", comparer), M::Int32("HashSize")})
            .Int(1)
            .Ref(6)
            .Int(3);
    else
        out.Class(3, intDictionary, dictionaryMembers(PairName("System.Int32")))
            .Int(static_cast<std::int32_t>(career.mTimes.size()))
            .Ref(6)
            .Int(3)
            .Ref(7);
    out.Class(4, intDictionary, dictionaryMembers(PairName("System.Int32"))).Int(0).Ref(6).Int(3).Ref(10);
    out.Class(5, "PlayerCharacterData", {M::Int32("CurrSelected"), M::System("UnlockDict", boolDictionary)},
              2)
        .Int(0)
        .Ref(8);
    out.Class(6, comparer, {});
    // The length counts the null entry as well, while the Version value above does not. The array
    // is written even with mTimesWithoutPairs; then nothing refers to it.
    out.ArrayHead(7, static_cast<std::int32_t>(career.mTimes.size() + (career.mNullFirstPair ? 1 : 0)),
                  PairName("System.Int32"));
    if (career.mNullFirstPair)
        out.Null();
    for (std::size_t i = 0; i < career.mTimes.size(); ++i)
    {
        // The first pair declares the class and later ones point back to it: pair 1 is -101 and
        // reuses the layout of -100. More than 100 pairs would run into the ids from -200 on,
        // which belong to the unlock pairs.
        const std::int32_t id = -100 - static_cast<std::int32_t>(i);
        if (i == 0)
            out.Class(id, PairName("System.Int32"), {M::Int32("key"), M::Int32("value")});
        else
            out.ClassWithId(id, -100);
        out.Int(career.mTimes[i].first).Int(career.mTimes[i].second);
    }
    out.Class(8, boolDictionary, dictionaryMembers(PairName(career.mUnlockValueType)))
        .Int(static_cast<std::int32_t>(career.mUnlock.size()))
        .Ref(6)
        .Int(3)
        .Ref(9);
    out.ArrayHead(9, static_cast<std::int32_t>(career.mUnlock.size()), PairName(career.mUnlockValueType));
    for (std::size_t i = 0; i < career.mUnlock.size(); ++i)
    {
        const std::int32_t id = -200 - static_cast<std::int32_t>(i);
        if (i == 0)
            out.Class(id, PairName(career.mUnlockValueType),
                      {M::Int32("key"), unlockIsBool ? M::Boolean("value") : M::Int32("value")});
        else
            out.ClassWithId(id, -200);
        out.Int(career.mUnlock[i].first);
        // With another value type the flag goes out as an Int32 of 1 or 0, matching the member
        // declared for the first pair.
        if (unlockIsBool)
            out.Bool(career.mUnlock[i].second);
        else
            out.Int(career.mUnlock[i].second ? 1 : 0);
    }
    out.ArrayHead(10, 0, PairName("System.Int32"));
    return out.End().Take();
}

} // namespace NrbfTest
