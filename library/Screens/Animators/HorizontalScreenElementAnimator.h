#pragma once

#include "library/Screens/Animators/AbstractBasicTweenScreenElementAnimator.h"
#include "library/Screens/Animators/Directions.h"

#include "engine/tween/EEase.h"

#include <glm/vec2.hpp>

namespace LibraryOrlix::Screens
{

// Slides the element in from one side and out to the other along x. A show
// starts from its off-screen side; a hide starts wherever the element is.
class HorizontalScreenElementAnimator final : public AbstractBasicTweenScreenElementAnimator
{
    VL_COMPONENT(HorizontalScreenElementAnimator)

public:
    static constexpr const char* Title = "Horizontal Move";

    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::EEase easeShow = Engine::EEase::OutBack;
    HorizontalDirections showFrom = HorizontalDirections::Left;
    Engine::EEase easeHide = Engine::EEase::InBack;
    HorizontalDirections hideTo = HorizontalDirections::Right;

    // Off screen on that side: past the right edge by the element's width,
    // or its width left of 0.
    glm::vec2 OffScreen(HorizontalDirections direction) const;

protected:
    void OnInitialize() override;
    void Show(bool instantly) override;
    void Hide(bool instantly) override;

private:
    glm::vec2 defaultPosition{0.0f};
};

} // namespace LibraryOrlix::Screens
