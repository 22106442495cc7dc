#pragma once

#include "game/Replay/ReplayFile.h"

#include <cstdint>
#include <string>

namespace Engine
{
class World;
}

namespace DefaultNamespace
{

// The game state a replay compares, read from the world as it stands: the
// positions of every physics body and of every character (with whether it
// is dead), the kills of the loaded levels, the wallet and the screens
// shown. Hashes combine per-object values order-free, so the order objects
// are found in never matters, only where they are. Floats are hashed by
// their bits: a replay is exact or it diverges.
class SessionChecksum
{
public:
    static ReplayCheck Take(Engine::World& world, std::uint64_t frame);
    // The names of the screens shown now, for a divergence report.
    static std::string ShownScreens(Engine::World& world);
};

} // namespace DefaultNamespace
