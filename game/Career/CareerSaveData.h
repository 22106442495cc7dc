#pragma once

#include "game/Career/PlayerCharacterData.h"

#include <map>
#include <optional>

namespace DefaultNamespace
{

// What the career file holds. The file format keeps these member names
// ("CareerTimes", "CareerGotLevel", "playerCharacterData").
struct CareerSaveData
{
    std::map<int, int> CareerTimes;    // goal ID -> counter
    std::map<int, int> CareerGotLevel; // goal ID -> highest claimed level
    // Absent when the file stored none.
    std::optional<PlayerCharacterData> playerCharacterData;

    bool operator==(const CareerSaveData&) const = default;
};

} // namespace DefaultNamespace
