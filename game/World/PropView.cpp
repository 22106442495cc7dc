/*
 * Keeps one random prop under its own transform, matching the world style in force. Start applies
 * the controller's current model once and then listens for ApplyWorldSignal, so the first fill and
 * later restyles go through the same Apply. Apply clears the old prop before it tries to make a
 * new one, so an empty list or a failed copy leaves no prop in place.
 */
#include "game/World/PropView.h"

#include "game/Session/Signals/ApplyWorldSignal.h"
#include "game/World/WorldStylingController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <glm/gtc/quaternion.hpp>

namespace DefaultNamespace::Game::Scripts
{

VL_REGISTER_COMPONENT(PropView);

void PropView::Inject(Engine::Injection& injection)
{
    injection.Optional(worldStylingController);
    injection.Get(signalBus);
    container = &injection.GetContainer();
}

void PropView::Start()
{
    // The controller is optional: without it an authored placeholder stays until the first signal.
    if (const World::WorldStylingController* styling = worldStylingController.Get())
        Apply(styling->GetWorldStylingModel());
    if (signalBus)
        *applied = signalBus->Subscribe<ApplyWorldSignal>([this](const ApplyWorldSignal& signal)
                                                          { Apply(signal.WorldStylingModel()); });
}

void PropView::Apply(const World::WorldStylingModel& model)
{
    // The prop this view made, else an authored placeholder child. Tracked
    // by handle: a destroyed child stays a child until the frame's flush,
    // and a second restyle in the same frame must not leave two props.
    Engine::GameObject* previous = prop->Get();
    if (!previous && !GetTransform().Children().empty())
        previous = &GetTransform().Children().front()->Owner();
    // The first child may already be waiting for the flush after an earlier restyle this frame; it
    // is not destroyed twice.
    if (previous && !previous->IsDestroyPending())
        GetWorld().Destroy(*previous);
    *prop = Engine::Ref<Engine::GameObject>();
    if (model.propPrefabs.empty())
        return;
    Engine::Random& random = Engine::Random::Global();
    Engine::GameObject* original =
        model.propPrefabs[static_cast<std::size_t>(random.Next(static_cast<int>(model.propPrefabs.size())))]
            .Get();
    if (!original || !container)
        return;
    Engine::GameObject* copy = container->Instantiate(*original, &GetTransform());
    if (!copy)
        return;
    Engine::Transform& transform = copy->GetTransform();
    transform.SetLocalPosition(original->GetTransform().LocalPosition());
    const float turn = static_cast<float>(random.Range(0, 360));
    // The random turn multiplies from the left, so it acts after the prefab's own rotation: a prop
    // authored with a 10 degree tilt keeps that tilt and just leans another way.
    transform.SetLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) *
                               original->GetTransform().LocalRotation());
    *prop = copy->GetRef();
}

} // namespace DefaultNamespace::Game::Scripts
