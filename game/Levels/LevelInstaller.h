#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace DefaultNamespace
{

// A level scene's own context (a child of the main one): the level's
// signals and the per-level services its objects share.
class LevelInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(LevelInstaller);

    void InstallBindings(Engine::Container& container) override;
};

} // namespace DefaultNamespace
