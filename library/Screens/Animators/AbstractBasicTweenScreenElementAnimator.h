#pragma once

#include "library/Screens/Animators/AbstractScreenElementAnimator.h"

#include "engine/tween/Tween.h"

namespace LibraryOrlix::Screens
{

// An animator that is one tween at a time: its completion finishes the
// toggle, and a new toggle kills it where it is.
class AbstractBasicTweenScreenElementAnimator : public AbstractScreenElementAnimator
{
public:
    const Engine::Tween& Tween() const { return tween; }
    void SetTween(Engine::Tween value);

protected:
    void Cancel() override;

private:
    Engine::Tween tween;
};

} // namespace LibraryOrlix::Screens
