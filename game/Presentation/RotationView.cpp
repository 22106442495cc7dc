/*
 * Turns the object a little in each Update, by an angle that depends on the frame's length and not
 * on the frame rate.
 */
#include "game/Presentation/RotationView.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"

#include <glm/geometric.hpp>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(RotationView);

void RotationView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "speed", speed);
    Engine::Field(visitor, "axis", axis);
    Engine::Field(visitor, "useLocalAxis", useLocalAxis);
    Engine::Field(visitor, "scaledTime", scaledTime);
}

void RotationView::Update()
{
    // No axis, no rotation (normalising a zero axis would give NaNs).
    if (glm::dot(axis, axis) < 1e-12f || speed == 0.0f)
        return;
    const Engine::Time& clock = GetWorld().GetTime();
    const float delta = scaledTime ? clock.DeltaTime() : clock.UnscaledDeltaTime();
    // At speed 90 a frame of 0.02 s turns it 1.8 degrees, and a negative speed turns it the other
    // way. Normalising leaves the axis length without influence.
    GetTransform().Rotate(glm::normalize(axis), speed * delta,
                          useLocalAxis ? Engine::ESpace::Self : Engine::ESpace::World);
}

} // namespace DefaultNamespace
