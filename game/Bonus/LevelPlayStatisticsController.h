#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Engine
{
class SignalBus;
}
namespace LibraryOrlix::LevelManagement::Signals
{
class LevelFinishedSignal;
}

namespace DefaultNamespace::Assets::Game::Scripts::Bonus
{

class LevelPlayStatisticsModel;

// Records the points of every won level while tracking is on (a switch of
// the debug page; off at start), so a designer can read what a good run of
// each level scores.
class LevelPlayStatisticsController final : public Engine::Component
{
    VL_COMPONENT(LevelPlayStatisticsController)

public:
    void Inject(Engine::Injection& injection) override;

    bool TrackingEnabled() const { return trackingEnabled; }
    void SetTrackingEnabled(bool value) { trackingEnabled = value; }
    LevelPlayStatisticsModel* Model() const { return levelPlayStatisticsModel.get(); }

    void OnLevelFinished(const LibraryOrlix::LevelManagement::Signals::LevelFinishedSignal& signal);

protected:
    void Start() override;

private:
    std::shared_ptr<LevelPlayStatisticsModel> levelPlayStatisticsModel;
    std::shared_ptr<Engine::SignalBus> signalBus;
    Engine::ScopedConnection finished;
    bool trackingEnabled = false;
};

} // namespace DefaultNamespace::Assets::Game::Scripts::Bonus
