#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace DefaultNamespace
{

// The session controller's own context: the controller, the opponents
// found in the loaded scenes when it is built (nothing reads that list; it
// goes stale with the first level change), and a state machine.
class GameControllerInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(GameControllerInstaller);

    void InstallBindings(Engine::Container& container) override;
};

} // namespace DefaultNamespace
