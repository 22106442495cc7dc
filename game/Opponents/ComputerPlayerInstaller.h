#pragma once

#include "game/Player/PlayerInstaller.h"

namespace DefaultNamespace
{

// An opponent's own context on top of the common character one: the
// opponent's controller, its state machine, its patrol follower and each of
// its states as a fresh object per start.
class ComputerPlayerInstaller final : public PlayerInstaller
{
    VL_COMPONENT(ComputerPlayerInstaller)

public:
    void InstallBindings(Engine::Container& container) override;
};

} // namespace DefaultNamespace
