#pragma once

#include "library/Screens/Animators/AbstractBasicTweenScreenElementAnimator.h"

#include "engine/tween/EEase.h"

#include <glm/vec3.hpp>

namespace LibraryOrlix::Screens
{

// Pops the element up from scale 0 to its authored scale, and back down.
class ScaleScreenElementAnimator final : public AbstractBasicTweenScreenElementAnimator
{
    VL_COMPONENT(ScaleScreenElementAnimator)

public:
    static constexpr const char* Title = "Scale";

    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::EEase easeShow = Engine::EEase::OutBack;
    Engine::EEase easeHide = Engine::EEase::InBack;

protected:
    void OnInitialize() override;
    void Show(bool instantly) override;
    void Hide(bool instantly) override;

private:
    glm::vec3 defaultScale{1.0f};
};

} // namespace LibraryOrlix::Screens
