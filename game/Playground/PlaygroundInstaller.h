#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace Playground
{

// The playground scene's context: the device input its controller reads
// and the interface's pointer. The window's input when there is one; a
// headless run gets a state of its own that nothing feeds, unless the
// loader bound one already (tests script their touches through it), and
// the overlay's pointer then reads that same state.
class PlaygroundInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(PlaygroundInstaller);
    void InstallBindings(Engine::Container& container) override;
};

} // namespace Playground
