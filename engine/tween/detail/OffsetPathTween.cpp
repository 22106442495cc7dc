/*
 * Plays a vector along straight legs between offsets added to a start value read once at startup.
 * The constructor turns leg lengths into running end times, which each seek searches for the leg
 * in progress.
 */
#include "engine/tween/detail/OffsetPathTween.h"

#include <algorithm>
#include <utility>

namespace Engine::Detail
{

OffsetPathTween::OffsetPathTween(Getter getter, Setter setter, std::vector<glm::vec3> offsets,
                                 std::vector<float> segmentDurations)
    : mGetter(std::move(getter)), mSetter(std::move(setter)), mOffsets(std::move(offsets))
{
    float sum = 0.0f;
    mSegmentEnds.reserve(segmentDurations.size());
    for (float segment : segmentDurations)
    {
        sum += std::max(segment, 0.0f);
        mSegmentEnds.push_back(sum);
    }
    duration = sum;
}

void OffsetPathTween::OnStartup()
{
    mStart = mGetter ? mGetter() : glm::vec3(0.0f);
}

void OffsetPathTween::Seek(float /*from*/, float to, std::uint8_t /*flags*/)
{
    if (mOffsets.empty())
    {
        mSetter(mStart);
        return;
    }
    if (duration <= 0.0f || to >= duration)
    {
        // Landing bypasses the easing, so the value ends exactly on start plus last offset.
        mSetter(mStart + mOffsets.back());
        return;
    }
    // upper_bound finds the first end strictly after `to`, so a boundary belongs to the next
    // segment: with ends {1, 3}, time 1 gives index 1 and t = 0.
    const auto segment = static_cast<std::size_t>(
        std::upper_bound(mSegmentEnds.begin(), mSegmentEnds.end(), to) - mSegmentEnds.begin());
    const std::size_t index = std::min(segment, mOffsets.size() - 1);
    const float begin = index == 0 ? 0.0f : mSegmentEnds[index - 1];
    const float length = mSegmentEnds[index] - begin;
    const float t = length > 0.0f ? (to - begin) / length : 1.0f;
    const glm::vec3 previous = index == 0 ? glm::vec3(0.0f) : mOffsets[index - 1];
    const float eased = easing.Evaluate(t);
    mSetter(mStart + previous + (mOffsets[index] - previous) * eased);
}

} // namespace Engine::Detail
