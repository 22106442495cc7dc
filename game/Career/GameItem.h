#pragma once

namespace DefaultNamespace
{

// A playable character (skin) of the character catalogue. Its ID indexes the
// player's skin objects and the shop's icons.
struct GameItem
{
    int ID = 0;
    int Cost = 0; // gems

    bool operator==(const GameItem&) const = default;
};

} // namespace DefaultNamespace
