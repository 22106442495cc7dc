#pragma once

#include "engine/haptics/EHapticKind.h"

namespace Engine
{
class Object;
}

namespace LibraryOrlix::Miscellaneous::Controller
{

// The game's one haptic feedback service, as the objects that ask for pulses
// see it. The service gates each request by the player's switch and by the
// platform filter (which looks at `id`, one of FeedbackTypes); `invoker`
// must implement Feedback::IFeedbackObject or the request is dropped.
class IFeedbackController
{
public:
    virtual ~IFeedbackController() = default;
    virtual void Feedback(Engine::Object& invoker, Engine::EHapticKind kind, int id) = 0;
};

} // namespace LibraryOrlix::Miscellaneous::Controller
