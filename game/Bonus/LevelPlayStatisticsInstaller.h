#pragma once

#include "game/Bonus/LevelPlayStatisticsModel.h"

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

namespace DefaultNamespace::Assets::Game::Scripts::Bonus
{

// The setting asset of the level statistics: binds its record (what the
// asset holds, usually nothing yet) and the eager controller that fills it.
class LevelPlayStatisticsInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(LevelPlayStatisticsInstaller);

    LevelPlayStatisticsModel levelPlayStatisticsModel;

    void Reflect(Engine::FieldVisitor& v) override
    {
        Engine::Field(v, "levelPlayStatisticsModel", levelPlayStatisticsModel);
    }
    void InstallBindings(Engine::Container& container) override;
};

} // namespace DefaultNamespace::Assets::Game::Scripts::Bonus
