/*
 * Ties one tween to the toggle's promise: SetTween makes its completion call Finish, while Cancel
 * kills it without finishing.
 */
#include "library/Screens/Animators/AbstractBasicTweenScreenElementAnimator.h"

namespace LibraryOrlix::Screens
{

void AbstractBasicTweenScreenElementAnimator::SetTween(Engine::Tween value)
{
    if (value.IsActive())
    {
        // The callback may run after this component is gone, so it checks a Ref.
        const Engine::Ref<AbstractBasicTweenScreenElementAnimator> self(this);
        value.OnComplete(
            [self]
            {
                if (self.IsValid())
                    self->Finish();
            });
        if (!ScaledTime())
            value.SetUnscaled();
    }
    tween = value;
}

void AbstractBasicTweenScreenElementAnimator::Cancel()
{
    tween.Kill(false);
}

} // namespace LibraryOrlix::Screens
