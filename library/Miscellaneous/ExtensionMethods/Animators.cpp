/*
 * Each query pairs layer 0's transition flag with one state: the current one outside a blend, the
 * next one during it. For the same name, playing and transitioning are therefore never both true.
 */
#include "library/Miscellaneous/ExtensionMethods/Animators.h"

#include "engine/animation/Animator.h"

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Animators
{

bool IsPlayingAnimation(const Engine::Animator& animator, std::string_view name)
{
    // A state being left stops counting as playing as soon as its exit blend begins.
    return !animator.IsInTransition(0) && animator.GetCurrentAnimatorStateInfo(0).IsName(name);
}

bool IsPlayingAnimationTag(const Engine::Animator& animator, std::string_view tag)
{
    return !animator.IsInTransition(0) && animator.GetCurrentAnimatorStateInfo(0).IsTag(tag);
}

bool IsTransitioningToAnimation(const Engine::Animator& animator, std::string_view name)
{
    // The flag is tested first, so the next state is read only during a blend.
    return animator.IsInTransition(0) && animator.GetNextAnimatorStateInfo(0).IsName(name);
}

bool IsTransitioningToAnimationTag(const Engine::Animator& animator, std::string_view tag)
{
    return animator.IsInTransition(0) && animator.GetNextAnimatorStateInfo(0).IsTag(tag);
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Animators
