#pragma once

#include <string_view>

namespace Engine
{

// Implemented by components that react to the animation events of the
// animator on their own object (the relays). C++ has no call by name, so
// every receiver sees every event and picks the names it knows; the
// function name is the authored one ("OnMelee", "OnFinish"), the argument
// is empty when the event has none (`hasArgument` tells the two apart).
//
// Called from the animation stage of the frame, after the pose of that
// frame was written. A receiver may change anything, destroy its object
// included; the remaining events of that animator are then dropped.
class IAnimationEventReceiver
{
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view function, std::string_view argument, bool hasArgument) = 0;
};

} // namespace Engine
