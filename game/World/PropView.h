#pragma once

#include "game/World/WorldStylingModel.h"

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Engine
{
class Container;
class SignalBus;
} // namespace Engine

namespace DefaultNamespace::Game::Scripts
{

namespace World
{
class WorldStylingController;
}

// A place in a level for a decorative prop: it holds one random prop of
// the current world, turned about the up axis at random, and swaps it when
// the level is restyled.
class PropView final : public Engine::Component
{
    VL_COMPONENT(PropView)
public:
    static constexpr float Height = 5.0f;

    void Inject(Engine::Injection& injection) override;

    void Apply(const World::WorldStylingModel& model);
    Engine::GameObject* CurrentProp() const { return prop->Get(); }

protected:
    void Start() override;

private:
    Engine::Ref<World::WorldStylingController> worldStylingController;
    std::shared_ptr<Engine::SignalBus> signalBus;
    Engine::Container* container = nullptr;
    Engine::RuntimeOnly<Engine::ScopedConnection> applied;
    Engine::RuntimeOnly<Engine::Ref<Engine::GameObject>> prop;
};

} // namespace DefaultNamespace::Game::Scripts
