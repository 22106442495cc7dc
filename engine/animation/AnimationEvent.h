#pragma once

#include <string>

namespace Engine
{

// An event authored at a time of a clip: the name of the operation to call
// on the animated object's components, and an optional string argument.
struct AnimationEvent
{
    float time = 0.0f;
    std::string function;
    std::string argument;
    bool hasArgument = false;
};

} // namespace Engine
