#pragma once

#include "library/Screens/Animators/AbstractMoveScreenElementAnimator.h"
#include "library/Screens/Animators/Directions.h"

namespace LibraryOrlix::Screens
{

// Slides the element in from above or below and out along y. Distances are
// those of the canvas scaler's reference resolution.
class VerticalScreenElementAnimator final : public AbstractMoveScreenElementAnimator
{
    VL_COMPONENT(VerticalScreenElementAnimator)

public:
    static constexpr const char* Title = "Vertical Move";

    VerticalScreenElementAnimator() : AbstractMoveScreenElementAnimator(1) {}
    void Reflect(Engine::FieldVisitor& visitor) override;

    VerticalDirections showFrom = VerticalDirections::Up;
    VerticalDirections hideTo = VerticalDirections::Down;

    glm::vec2 ScreenSize() const;
    glm::vec2 OffScreen(VerticalDirections direction) const;

protected:
    glm::vec2 ShowFromPosition() const override { return OffScreen(showFrom); }
    glm::vec2 HideToPosition() const override { return OffScreen(hideTo); }
};

} // namespace LibraryOrlix::Screens
