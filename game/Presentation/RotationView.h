#pragma once

#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace DefaultNamespace
{

// Spins its object steadily about an axis (a gem, a pick-up, a menu prop),
// in game time unless told otherwise so that a slowed game slows it too.
class RotationView final : public Engine::Component
{
    VL_COMPONENT(RotationView)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    void Reflect(Engine::FieldVisitor& visitor) override;

    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    const glm::vec3& Axis() const { return axis; }
    void SetAxis(const glm::vec3& value) { axis = value; }
    bool UseLocalAxis() const { return useLocalAxis; }
    void SetUseLocalAxis(bool value) { useLocalAxis = value; }

    // Degrees per second.
    float speed = 0.0f;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    bool useLocalAxis = true;
    bool scaledTime = true;

protected:
    void Update() override;
};

} // namespace DefaultNamespace
