#pragma once

#include "library/Screens/Animators/AbstractIdleAnimation.h"

#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

namespace LibraryOrlix::Screens
{

// A slow endless pulse of the element's scale, out to `sizeMultiplier` times
// and back, `duration` each way.
class ScaleIdleAnimation final : public AbstractIdleAnimation
{
    VL_COMPONENT(ScaleIdleAnimation)

public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    float sizeMultiplier = 1.5f;
    float duration = 0.5f;

protected:
    void OnInitialize() override;
    void OnStart() override;
    void OnReset() override;

private:
    glm::vec3 defaultScale{1.0f};
    Engine::Tween tween;
};

} // namespace LibraryOrlix::Screens
