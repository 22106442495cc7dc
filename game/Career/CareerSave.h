#pragma once

#include "engine/serialization/nrbf/ReadLimits.h"
#include "engine/serialization/nrbf/Result.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace DefaultNamespace
{

// The career save file's content, field for field as the game's classes hold
// it. The stored member names are "CareerTimes", "CareerGotLevel",
// "playerCharacterData", "CurrSelected" and "UnlockDict".
struct PlayerCharacterRecord
{
    std::int32_t mCurrSelected = 0;
    std::map<std::int32_t, bool> mUnlockDict; // character id -> owned

    bool operator==(const PlayerCharacterRecord&) const = default;
};

struct CareerSaveRecord
{
    std::map<std::int32_t, std::int32_t> mCareerTimes;    // goal id -> counter
    std::map<std::int32_t, std::int32_t> mCareerGotLevel; // goal id -> highest claimed level
    // Absent when the file stored a null reference.
    std::optional<PlayerCharacterRecord> mPlayerCharacterData;

    bool operator==(const CareerSaveRecord&) const = default;
};

// Decodes a save file written by the .NET BinaryFormatter (the shipped game)
// or by WriteCareerSave. Class names match on their last segment and
// assembly names are not examined, so builds with other namespaces or
// versions read the same. A null map reads as an empty one (the game treats
// both alike); a duplicate key fails, as it does in .NET. Never throws; any
// input that is not such a record gives an error naming what is wrong.
Engine::Nrbf::Result<CareerSaveRecord> ReadCareerSave(std::span<const std::byte> bytes,
                                                      const Engine::Nrbf::ReadLimits& limits = {});

// Encodes the record exactly as the .NET BinaryFormatter (Mono 6.8's, checked
// byte for byte) writes a CareerSaveData of the game's Assembly-CSharp whose
// maps were filled in ascending key order. Maps are written in key order.
std::vector<std::byte> WriteCareerSave(const CareerSaveRecord& record);

} // namespace DefaultNamespace
