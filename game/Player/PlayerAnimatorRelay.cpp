/*
 * Maps the names of animation clip events to the matching On methods, which raise this component's
 * own events for its subscribers.
 */
#include "game/Player/PlayerAnimatorRelay.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(PlayerAnimatorRelay);

void PlayerAnimatorRelay::OnAnimationEvent(std::string_view function, std::string_view argument,
                                           bool hasArgument)
{
    // Names must match exactly, case included. One that is not listed here is dropped without a
    // warning, and the argument is read for OnMelee alone.
    if (function == "OnMelee")
    {
        // An impact frame that names no limb would strike with nothing.
        if (hasArgument && !argument.empty())
            OnMelee(std::string(argument));
        else
            Engine::Log::WarningFrom("PlayerAnimatorRelay", "OnMelee on {} names no limb",
                                     Owner().Description());
    }
    else if (function == "OnSlomo")
        OnSlomo();
    else if (function == "OnStep")
        OnStep();
    else if (function == "OnThrow")
        OnThrow();
}

} // namespace DefaultNamespace
