#pragma once

#include "game/Career/CareerLevelData.h"

#include <string>
#include <vector>

namespace DefaultNamespace
{

// One career goal of the catalogue. Name and Desc are the catalogue's inner
// markup, so rich-text tags and character references arrive as authored.
struct CareerData
{
    int ID = 0;
    std::string Name;
    std::string Desc;
    std::vector<CareerLevelData> LevelInfo; // at least one level, in order

    bool operator==(const CareerData&) const = default;
};

} // namespace DefaultNamespace
