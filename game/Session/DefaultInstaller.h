#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace Engine
{
class Resources;
}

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
    static constexpr const char* cMoveScreenTemplate = "Templates/Level/MoveScreen";

    void InstallBindings(Engine::Container& container) override;

    // Installs a setting asset the game cannot do without; when it is
    // missing or broken the game says which file and why (whatever the
    // logger switch) and installs the installer `type` with its defaults, so
    // the game still starts.
    static void InstallAsset(Engine::Container& container, Engine::Resources* resources, const char* asset,
                             const char* type);
};

} // namespace DefaultNamespace
