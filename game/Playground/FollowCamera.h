#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace Playground
{

class PlaygroundCharacter;

// Keeps its object at `offset` from the character's focus point and looks
// at it, easing in with `smoothing` (1/s: larger follows tighter). Runs
// after the physics steps and animation, so it sees the pose that is drawn.
class FollowCamera final : public Engine::Component
{
    VL_COMPONENT(FollowCamera)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::LateUpdate;

    Engine::Ref<PlaygroundCharacter> target;
    glm::vec3 offset{0.0f, 8.0f, -7.5f};
    float smoothing = 5.0f;

    void Reflect(Engine::FieldVisitor& visitor) override;

    // Jumps to the followed pose at once (after a teleport or at start).
    void Snap();

protected:
    void Start() override { Snap(); }
    void LateUpdate() override;
};

} // namespace Playground
