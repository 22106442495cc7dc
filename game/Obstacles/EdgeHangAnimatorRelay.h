#pragma once

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace DefaultNamespace
{

// Sits beside a ledge rig's animator (clip events reach only that object)
// and turns the climb clip's OnFinish into an event the ledge re-raises.
class EdgeHangAnimatorRelay final : public Engine::Component, public Engine::IAnimationEventReceiver
{
    VL_COMPONENT(EdgeHangAnimatorRelay)

public:
    Engine::Event<> Finish;

    void OnFinish() { Finish.Invoke(); }
    void OnAnimationEvent(std::string_view function, std::string_view argument, bool hasArgument) override;
};

} // namespace DefaultNamespace
