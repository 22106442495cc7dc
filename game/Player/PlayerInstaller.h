#pragma once

#include "engine/container/ObjectInstaller.h"

namespace DefaultNamespace
{

// The common part of every character's own context (the player's and each
// opponent's): the character's controller as found on the installer's
// object, and the body, animator and look that its states drive.
class PlayerInstaller : public Engine::ObjectInstaller
{
    VL_COMPONENT(PlayerInstaller)

public:
    void InstallBindings(Engine::Container& container) override;
};

} // namespace DefaultNamespace
