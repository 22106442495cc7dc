#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace Playground
{

// A body the player can fling with a tap: an impulse away from the camera
// and up, and a spin. Needs a Rigidbody on the same object.
class Flingable final : public Engine::Component
{
    VL_COMPONENT(Flingable)
public:
    static constexpr bool cDisallowMultiple = true;

    float push = 4.0f; // m/s along the tap's ray, on the ground plane
    float lift = 5.0f; // m/s up
    float spin = 6.0f; // rad/s

    void Reflect(Engine::FieldVisitor& visitor) override;

    // `from` is where the tap's ray started (the camera).
    void Fling(const glm::vec3& from);
    int FlingCount() const { return mFlings; }

private:
    int mFlings = 0;
};

} // namespace Playground
