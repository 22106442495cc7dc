/*
 * Appends the name and points of a won level to the statistics model. Start makes the
 * subscription, and each signal then has to pass the tests in OnLevelFinished before an entry is
 * added and logged.
 */
#include "game/Bonus/LevelPlayStatisticsController.h"

#include "game/Bonus/LevelPlayStatisticsModel.h"
#include "game/Levels/LevelController.h"
#include "library/LevelManagement/Signals/LevelFinishedSignal.h"
#include "library/Miscellaneous/Debugging/DebugTools.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"

#include <fmt/format.h>

namespace DefaultNamespace::Assets::Game::Scripts::Bonus
{

VL_REGISTER_COMPONENT(LevelPlayStatisticsController);

void LevelPlayStatisticsController::Inject(Engine::Injection& injection)
{
    injection.Get(levelPlayStatisticsModel);
    injection.Optional(signalBus);
}

void LevelPlayStatisticsController::Start()
{
    // The bus is optional: without it nothing is subscribed and no level is recorded by itself.
    if (signalBus)
        finished = signalBus->Subscribe<LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal>(
            [this](const LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal& signal)
            { OnLevelFinished(signal); });
}

void LevelPlayStatisticsController::OnLevelFinished(
    const LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal& signal)
{
    // Tracking is tested per signal, not at subscription, so the switch counts from the next
    // finished level.
    if (!trackingEnabled || !signal.Success() || !levelPlayStatisticsModel)
        return;
    // The pointer cast yields null for a null level and for one of another type, which has no
    // points to read here.
    const auto* level = dynamic_cast<const DefaultNamespace::LevelController*>(signal.Level().Get());
    if (!level)
        return;
    levelPlayStatisticsModel->Add(level->LevelName(), level->TotalPointsAttained());
    LibraryOrlix::Miscellaneous::Debugging::DebugTools::Log(
        *this, fmt::format("Tracked level play statistic: (level: {0}, points: {1})", level->LevelName(),
                           level->TotalPointsAttained()));
}

} // namespace DefaultNamespace::Assets::Game::Scripts::Bonus
