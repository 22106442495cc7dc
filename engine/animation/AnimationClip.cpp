/*
 * Prepares a loaded clip for playing and maps play time onto it. Finish settles the length by
 * which LocalTime wraps or clamps, so it has to run before the clip is sampled. Passed is the
 * window test behind ForEachEvent, which hands it event times shifted by whole passes.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

std::string AnimationClip::Finish()
{
    // Stable, so events at the same time keep their authored order.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    if (length <= 0.0f)
    {
        float end = 0.0f;
        for (const NodeTrack& track : nodeTracks)
            end = std::max(end, track.EndTime());
        for (const ParameterCurve& curve : parameterCurves)
            end = std::max(end, curve.curve.EndTime());
        for (const PropertyTrack& track : propertyTracks)
            end = std::max(end, track.curve.EndTime());
        for (const AnimationEvent& event : events)
            end = std::max(end, event.time);
        length = end;
    }
    // Also keeps the fmod in LocalTime from dividing by zero.
    length = std::max(length, cMinLength);
    for (const AnimationEvent& event : events)
        if (event.time < 0.0f || event.time > length)
            return "event \"" + event.function + "\" lies outside the clip (0.." + std::to_string(length) +
                   " s)";
    for (const NodeTrack& track : nodeTracks)
    {
        const bool empty = track.property == ENodeProperty::Rotation ? track.rotations.empty()
                           : track.property == ENodeProperty::Active ? track.flags.empty()
                                                                     : track.vectors.empty();
        if (empty)
            return "the track of node \"" + track.node + "\" has no keys";
    }
    return {};
}

float AnimationClip::LocalTime(float playTime) const
{
    if (loop)
    {
        // fmod keeps the sign: with length 1, a play time of -0.25 stays -0.25 and becomes 0.75.
        const float wrapped = std::fmod(playTime, length);
        return wrapped < 0.0f ? wrapped + length : wrapped;
    }
    return std::clamp(playTime, 0.0f, length);
}

bool AnimationClip::Passed(float instance, float from, float to, bool includeFrom) const
{
    // Leaving out the start stops double raising: an event at 0.5 belongs to the window 0.4 to
    // 0.5, not to 0.5 to 0.6.
    if (from <= to)
        return (includeFrom ? instance >= from : instance > from) && instance <= to;
    return (includeFrom ? instance <= from : instance < from) && instance >= to;
}

} // namespace Engine
