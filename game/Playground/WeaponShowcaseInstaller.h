#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace Playground
{

// What the weapons showcase scene needs beyond the tuning: the bullet
// factory a level binds for its guns.
class WeaponShowcaseInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(WeaponShowcaseInstaller);
    void InstallBindings(Engine::Container& container) override;
};

} // namespace Playground
