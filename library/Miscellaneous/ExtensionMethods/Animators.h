#pragma once

#include <string_view>

namespace Engine
{
class Animator;
}

// Queries of an animator's base layer (layer 0). A state counts as playing
// only once the blend into it has finished; the transition tests are true
// exactly during that blend.
namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Animators
{

bool IsPlayingAnimation(const Engine::Animator& animator, std::string_view name);
bool IsPlayingAnimationTag(const Engine::Animator& animator, std::string_view tag);
bool IsTransitioningToAnimation(const Engine::Animator& animator, std::string_view name);
bool IsTransitioningToAnimationTag(const Engine::Animator& animator, std::string_view tag);

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Animators
