#pragma once

#include <map>

namespace DefaultNamespace
{

// The owned characters and the one the player plays with, as the career
// file stores them.
struct PlayerCharacterData
{
    int CurrSelected = 0;           // the selected character's ID
    std::map<int, bool> UnlockDict; // character ID -> owned

    bool operator==(const PlayerCharacterData&) const = default;
};

} // namespace DefaultNamespace
