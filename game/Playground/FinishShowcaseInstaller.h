#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace Playground
{

// The chest showcase's context (assets/Scenes/Effects/ChestBurst.json):
// what a level and the main context give a finish — the gem factory, the
// currency service and a progress record. The record keeps its own
// preferences in the temporary folder, so looking at the showcase never
// changes a player's wallet.
class FinishShowcaseInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(FinishShowcaseInstaller);
    void InstallBindings(Engine::Container& container) override;
};

} // namespace Playground
