#pragma once

#include "library/Screens/Animators/AbstractBasicTweenScreenElementAnimator.h"
#include "library/Screens/Animators/Directions.h"

#include "engine/tween/EEase.h"

#include <glm/vec2.hpp>

namespace LibraryOrlix::Screens
{

// Slides the element in from above or below and out along y. Distances are
// those of the canvas scaler's reference resolution.
class VerticalScreenElementAnimator final : public AbstractBasicTweenScreenElementAnimator
{
    VL_COMPONENT(VerticalScreenElementAnimator)

public:
    static constexpr const char* Title = "Vertical Move";

    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::EEase easeShow = Engine::EEase::OutBack;
    VerticalDirections showFrom = VerticalDirections::Up;
    Engine::EEase easeHide = Engine::EEase::InBack;
    VerticalDirections hideTo = VerticalDirections::Down;

    glm::vec2 ScreenSize() const;
    glm::vec2 OffScreen(VerticalDirections direction) const;

protected:
    void OnInitialize() override;
    void Show(bool instantly) override;
    void Hide(bool instantly) override;

private:
    glm::vec2 defaultPosition{0.0f};
};

} // namespace LibraryOrlix::Screens
