#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

#include <memory>

namespace LibraryOrlix::LevelManagement::Model
{
class LevelManagementSettings;
}

namespace LibraryOrlix::LevelManagement::Context
{

// The catalogue's setting asset (assets/Settings/LevelManagementInstaller.json
// holds the shipped catalogue): binds the progression handler (a new
// QuorbitProgressionHandler component, single) and the settings record.
class LevelManagementInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(LevelManagementInstaller);

    LevelManagementInstaller();

    const std::shared_ptr<Model::LevelManagementSettings>& LevelManagementSettings() const
    {
        return mSettings;
    }

    void InstallBindings(Engine::Container& container) override;
    void Reflect(Engine::FieldVisitor& visitor) override;

private:
    std::shared_ptr<Model::LevelManagementSettings> mSettings;
};

} // namespace LibraryOrlix::LevelManagement::Context
