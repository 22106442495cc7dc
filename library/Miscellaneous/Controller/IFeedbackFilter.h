#pragma once

namespace Engine
{
class Object;
}

namespace LibraryOrlix::Miscellaneous::Controller
{

// The platform's say on which kinds of feedback (FeedbackTypes ids) are
// produced at all.
class IFeedbackFilter
{
public:
    virtual ~IFeedbackFilter() = default;
    virtual bool ShouldApply(Engine::Object& invoker, int id) = 0;
};

} // namespace LibraryOrlix::Miscellaneous::Controller
