#pragma once

#include "engine/serialization/nrbf/NrbfTestSupport.h"

#include "game/Career/CareerSave.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace NrbfTest
{

// The save files the Mono peer wrote (tools/nrbf-peer/make-fixtures.sh).
std::filesystem::path FixtureDir();

// The text form the Mono peer prints (see tools/nrbf-peer/NrbfPeer.cs), with
// maps in key order.
std::string Describe(const DefaultNamespace::CareerSaveRecord& record);
// The peer prints "null" for a null map; the reader gives an empty one.
std::string NullMapsAsEmpty(std::string text);

// A whole CareerSaveData graph in the formatter's layout, one pair per map
// entry given, for tests that vary one piece of it.
struct CareerShape
{
    std::string mRoot = "CareerSaveData";
    std::vector<std::pair<std::int32_t, std::int32_t>> mTimes;
    std::vector<std::pair<std::int32_t, bool>> mUnlock;
    std::string mUnlockValueType = "System.Boolean";
    bool mNullFirstPair = false;     // CareerTimes' first pair is a null
    bool mTimesWithoutPairs = false; // CareerTimes has buckets but no pair array
};
std::vector<std::byte> CareerGraph(const CareerShape& career);

} // namespace NrbfTest
