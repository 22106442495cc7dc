#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace Playground
{

// What the combat effects scene's player and guards need of a level: the
// scene's level root as the level, the level's opponent signal, touch input
// and a stick for the player's move state, and preferences of their own
// (in the temporary folder, so looking at effects never touches a player's
// progress).
class CombatShowcaseInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(CombatShowcaseInstaller);
    void InstallBindings(Engine::Container& container) override;
};

} // namespace Playground
