#pragma once

#include "game/Player/States/AbstractMoveState.h"

#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

namespace LibraryOrlix::FloatingJoystick
{
class IJoystickController;
}

namespace DefaultNamespace
{

// Running on the ground under the thumb. Held flat out, the run picks up
// extra speed along the tuning's curve; any slowdown, lifted finger or
// partial deflection drops the bonus at once.
class DefaultMoveState final : public AbstractMoveState
{
public:
    static constexpr const char* cPostProcessorId = "DefaultMoveState.ExtraSpeed";

    void Inject(Engine::Injection& injection) override;
    EPlayerStateKind Kind() const override { return EPlayerStateKind::DefaultMove; }

    void Start() override;
    void Tick() override;
    void Stop() override;

    glm::vec3 OnPostProcessVelocity(const glm::vec3& velocity) const;

    float RunningTopSpeedTime() const { return runningTopSpeedTime; }

private:
    Engine::Ref<LibraryOrlix::FloatingJoystick::IJoystickController> floatingJoystickController;
    float runningTopSpeedTime = 0.0f;
};

} // namespace DefaultNamespace
