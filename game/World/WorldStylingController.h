#pragma once

#include "game/World/WorldMaterialModel.h"
#include "game/World/WorldStylingModel.h"

#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace Engine
{
class SignalBus;
}

namespace DefaultNamespace
{
struct Settings;
}

namespace DefaultNamespace::Game::Scripts::World
{

class WorldController;

// Styles one level (a component of each level context). The level gets
// copies of the shared material table when it is made, so two levels loaded
// at once (the old and the next during a continue) keep their own colours;
// geometry holds those copies (WorldMaterialView), so Apply recolours it all
// at once. Apply then tells the level's props (ApplyWorldSignal).
//
// Inside the session the world counter says which world the level is in;
// a level opened on its own has none, and takes the world its place in the
// catalogue puts it in ("WorldIndex", bound by StandaloneLevelInstaller),
// so a picture of a later level shows that level's world.
class WorldStylingController final : public Engine::Component
{
    VL_COMPONENT(WorldStylingController)
public:
    void Inject(Engine::Injection& injection) override;

    const WorldStylingModel& GetWorldStylingModel() const { return *worldStylingModel; }
    void SetWorldStylingModel(const WorldStylingModel& value) { *worldStylingModel = value; }
    const WorldMaterialModel& GetWorldMaterialModel() const { return *worldMaterialModel; }

    void Apply(const WorldStylingModel& model);
    // This level's material for each type, in order; a type the table lacks
    // gives null (and is reported once).
    std::vector<Engine::MaterialPtr> GetSharedMaterialArray(const std::vector<WorldMaterialTypes>& types);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Settings> settings;
    Engine::Ref<WorldController> worldController;
    std::shared_ptr<Engine::SignalBus> signalBus;
    Engine::RuntimeOnly<WorldStylingModel> worldStylingModel;
    Engine::RuntimeOnly<WorldMaterialModel> worldMaterialModel;
    Engine::RuntimeOnly<bool, false> reportedMissingType;
    Engine::RuntimeOnly<int, 0> standaloneWorldIndex;
};

} // namespace DefaultNamespace::Game::Scripts::World
