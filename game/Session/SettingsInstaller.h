#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"
#include "game/Session/Settings.h"

namespace DefaultNamespace
{

// The setting asset that holds the game's tuning record and binds it, one
// instance for the whole run of the context it is installed in.
class SettingsInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(SettingsInstaller);

    Settings settings;

    void Reflect(Engine::FieldVisitor& v) override { Engine::Field(v, "settings", settings); }
    void InstallBindings(Engine::Container& container) override;
};

} // namespace DefaultNamespace
