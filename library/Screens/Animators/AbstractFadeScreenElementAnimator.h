#pragma once

#include "library/Screens/Animators/AbstractBasicTweenScreenElementAnimator.h"

#include "engine/tween/EEase.h"

#include <glm/vec2.hpp>

namespace LibraryOrlix::Screens
{

// Fades between a hidden alpha (fade.x) and a shown one (fade.y). Both
// directions start from their fixed start value.
class AbstractFadeScreenElementAnimator : public AbstractBasicTweenScreenElementAnimator
{
public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    glm::vec2 fade{0.0f, 1.0f};
    Engine::EEase easeShow = Engine::EEase::OutQuad;
    Engine::EEase easeHide = Engine::EEase::InQuad;

protected:
    virtual float GetAlpha() = 0;
    virtual void ApplyAlpha(float alpha) = 0;

    void Show(bool instantly) override;
    void Hide(bool instantly) override;

private:
    void FadeTo(float from, float to, Engine::EEase ease, bool instantly);
};

} // namespace LibraryOrlix::Screens
