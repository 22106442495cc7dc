#pragma once

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationTrack.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

// An immutable, shared piece of animation: node tracks, parameter curves,
// property tracks and events over `length` seconds, looping or not. Loaded
// from JSON (see README.md) and shared by every animator that plays it.
class AnimationClip
{
public:
    // Clips shorter than this are poses; they still last this long so that
    // normalised time stays finite.
    static constexpr float cMinLength = 1.0f / 60.0f;

    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<NodeTrack> nodeTracks;
    std::vector<ParameterCurve> parameterCurves;
    std::vector<PropertyTrack> propertyTracks;
    std::vector<AnimationEvent> events; // sorted by time

    // Sorts the events, derives a missing length from the last key and
    // applies cMinLength. Loaders call it once; returns what is wrong, or
    // an empty string.
    std::string Finish();

    // The time inside the clip for a time since the clip started: wrapped
    // for looping clips, clamped to [0, length] otherwise.
    float LocalTime(float playTime) const;

    // Calls `raise(event)` for every event instance passed while the play
    // time went from `from` to `to` (either direction): an instance at play
    // time T is passed when from < T <= to (from <= T <= to when
    // `includeFrom`, the first update of a play). In a looping clip every
    // pass has its own instances, so each event is raised once per pass.
    template <class F>
    void ForEachEvent(float from, float to, bool includeFrom, F&& raise) const;

private:
    bool Passed(float instance, float from, float to, bool includeFrom) const;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

template <class F>
void AnimationClip::ForEachEvent(float from, float to, bool includeFrom, F&& raise) const
{
    if (events.empty() || (from == to && !includeFrom))
        return;
    if (!loop)
    {
        for (const AnimationEvent& event : events)
            if (Passed(event.time, from, to, includeFrom))
                raise(event);
        return;
    }
    // A window that is no number has no passes; a huge one is held to the
    // passes near its end (one frame never plays thousands of loops).
    if (!std::isfinite(from) || !std::isfinite(to))
        return;
    constexpr double cMaxPasses = 4096.0;
    const float lo = from < to ? from : to;
    const float hi = from < to ? to : from;
    const double lastPassD = std::clamp(std::floor(double(hi) / length), -1e9, 1e9);
    const double firstPassD =
        std::clamp(std::floor(double(lo) / length) - 1.0, lastPassD - cMaxPasses, lastPassD);
    int firstPass = static_cast<int>(firstPassD);
    // Play that never went below 0 has no instances before its first pass
    // (an event at the clip's end is not also one at its start).
    if (lo >= 0.0f && firstPass < 0)
        firstPass = 0;
    const int lastPass = static_cast<int>(lastPassD);
    if (from <= to)
    {
        for (int pass = firstPass; pass <= lastPass; ++pass)
            for (const AnimationEvent& event : events)
                if (Passed(static_cast<float>(pass) * length + event.time, from, to, includeFrom))
                    raise(event);
    }
    else
    {
        for (int pass = lastPass; pass >= firstPass; --pass)
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if (Passed(static_cast<float>(pass) * length + it->time, from, to, includeFrom))
                    raise(*it);
    }
}

} // namespace Engine
