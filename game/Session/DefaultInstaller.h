#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace DefaultNamespace
{

// The main scene's composition root: the global switches (no vertical
// sync, 60 frames per second, the logger off in shipped builds), the signal
// bus with the session's signals, the unhandled-rejection log, and every
// long-lived service of the main context in a fixed order. The screens,
// views and camera come from the scene itself (components marked "bind").
class DefaultInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(DefaultInstaller);

    static constexpr const char* DefaultControllersGroup = "Default Controllers";

    void InstallBindings(Engine::Container& container) override;
};

} // namespace DefaultNamespace
