#pragma once

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace DefaultNamespace
{

// Turns the events the player's clips raise (a limb's impact frame, the
// hit-stop, a footfall, the throw's release) into events the states listen
// to. It sits beside the animator because clip events reach only that
// object's receivers.
class PlayerAnimatorRelay final : public Engine::Component, public Engine::IAnimationEventReceiver
{
    VL_COMPONENT(PlayerAnimatorRelay)

public:
    Engine::Event<const std::string&> Melee;
    Engine::Event<> Slomo;
    Engine::Event<> Step;
    Engine::Event<> Throw;

    void OnMelee(const std::string& limb) { Melee.Invoke(limb); }
    void OnSlomo() { Slomo.Invoke(); }
    void OnStep() { Step.Invoke(); }
    void OnThrow() { Throw.Invoke(); }

    void OnAnimationEvent(std::string_view function, std::string_view argument, bool hasArgument) override;
};

} // namespace DefaultNamespace
