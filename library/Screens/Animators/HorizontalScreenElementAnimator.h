#pragma once

#include "library/Screens/Animators/AbstractMoveScreenElementAnimator.h"
#include "library/Screens/Animators/Directions.h"

namespace LibraryOrlix::Screens
{

// Slides the element in from one side and out to the other along x.
class HorizontalScreenElementAnimator final : public AbstractMoveScreenElementAnimator
{
    VL_COMPONENT(HorizontalScreenElementAnimator)

public:
    static constexpr const char* Title = "Horizontal Move";

    HorizontalScreenElementAnimator() : AbstractMoveScreenElementAnimator(0) {}
    void Reflect(Engine::FieldVisitor& visitor) override;

    HorizontalDirections showFrom = HorizontalDirections::Left;
    HorizontalDirections hideTo = HorizontalDirections::Right;

    // Off screen on that side: past the right edge by the element's width,
    // or its width left of 0.
    glm::vec2 OffScreen(HorizontalDirections direction) const;

protected:
    glm::vec2 ShowFromPosition() const override { return OffScreen(showFrom); }
    glm::vec2 HideToPosition() const override { return OffScreen(hideTo); }
};

} // namespace LibraryOrlix::Screens
