#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace Playground
{

// The world preview's context: a level's styling controller and the signal
// its props hear.
class WorldPreviewInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(WorldPreviewInstaller);
    void InstallBindings(Engine::Container& container) override;
};

} // namespace Playground
