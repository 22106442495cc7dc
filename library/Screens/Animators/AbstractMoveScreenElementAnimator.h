#pragma once

#include "library/Screens/Animators/AbstractBasicTweenScreenElementAnimator.h"

#include "engine/tween/EEase.h"

#include <glm/vec2.hpp>

namespace LibraryOrlix::Screens
{

// Slides the element along one axis of its anchored position: a show
// starts from an off-screen place and ends at the authored position; a hide
// stops whatever moves the element and leaves from where it is.
class AbstractMoveScreenElementAnimator : public AbstractBasicTweenScreenElementAnimator
{
public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    Engine::EEase easeShow = Engine::EEase::OutBack;
    Engine::EEase easeHide = Engine::EEase::InBack;

protected:
    // 0 slides along x, 1 along y.
    explicit AbstractMoveScreenElementAnimator(int axis) : mAxis(axis) {}

    // Where the element comes from when shown and goes to when hidden.
    virtual glm::vec2 ShowFromPosition() const = 0;
    virtual glm::vec2 HideToPosition() const = 0;

    void OnInitialize() override;
    void Show(bool instantly) override;
    void Hide(bool instantly) override;

    glm::vec2 defaultPosition{0.0f};

private:
    Engine::Tween Slide(float to, Engine::EEase ease);

    int mAxis;
};

} // namespace LibraryOrlix::Screens
