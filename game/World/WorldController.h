#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace DefaultNamespace
{

class DataModel;
struct Settings;

// Which world the player is in and how far through it, over the stored
// progress. Worlds last `Settings::levelsPerWorld[world]` wins each, the
// last entry repeating for every later world.
class WorldController final : public Engine::Component
{
    VL_COMPONENT(WorldController)

public:
    void Inject(Engine::Injection& injection) override;

    int WorldIndex() const;
    int LevelsCompletedSinceNewWorld() const;
    // Never below 1: an authored 0 or a negative entry would make every win
    // complete a world.
    int LevelsInCurrentWorld() const;
    bool IsLastLevelOfWorld() const;
    // One more won level; wraps into the next world when this one is full.
    void IncreaseProgress();

private:
    Engine::Ref<DataModel> dataModel;
    std::shared_ptr<Settings> settings;
};

} // namespace DefaultNamespace
