#pragma once

#include "engine/animation/AnimatorController.h"

#include <string_view>

namespace Engine
{

// A state of an animator's base layer as queried at one moment: a value to
// read at once (it points into the shared controller), not to keep.
struct AnimatorStateInfo
{
    const AnimatorStateDesc* state = nullptr; // null when there is none
    float normalizedTime = 0.0f;              // unbounded: 2.3 = a third pass
    float length = 0.0f;                      // seconds per pass

    bool IsValid() const { return state != nullptr; }
    std::string_view Name() const { return state ? std::string_view(state->name) : std::string_view{}; }
    std::string_view Tag() const { return state ? std::string_view(state->tag) : std::string_view{}; }
    bool IsName(std::string_view name) const { return state && state->name == name; }
    bool IsTag(std::string_view tag) const { return state && state->tag == tag; }
    int NameHash() const { return state ? state->nameHash : 0; }
    int TagHash() const { return state ? state->tagHash : 0; }
    bool Loop() const { return state && state->loop; }
};

} // namespace Engine
