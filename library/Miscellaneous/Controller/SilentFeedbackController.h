#pragma once

#include "engine/scene/Component.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

// A feedback service that produces nothing: bound where no haptics exist
// (headless runs, tools) and until the full service is wired.
class SilentFeedbackController final : public Engine::Component, public IFeedbackController
{
    VL_COMPONENT(SilentFeedbackController)
public:
    void Feedback(Engine::Object& /*invoker*/, Engine::EHapticKind /*kind*/, int /*id*/) override {}
};

} // namespace LibraryOrlix::Miscellaneous::Controller
