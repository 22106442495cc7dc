#pragma once

namespace LibraryOrlix::Miscellaneous::Feedback
{

// Marks the objects allowed to ask for haptic feedback; a request from any
// other object is dropped by the feedback service.
class IFeedbackObject
{
public:
    virtual ~IFeedbackObject() = default;
};

} // namespace LibraryOrlix::Miscellaneous::Feedback
