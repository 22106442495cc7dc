/*
 * Keeps the newest frame times in a ring: mNext is the slot written next, mCount the number of
 * slots that hold samples. Max and Percentile first unroll the ring through Ordered, so slots not
 * yet filled never count.
 */
#include "engine/debug/FrameTimeHistory.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

// At least one slot, because the index arithmetic divides by the size.
FrameTimeHistory::FrameTimeHistory(std::size_t capacity) : mSamples(std::max<std::size_t>(capacity, 1), 0.0f)
{
}

void FrameTimeHistory::Add(float milliseconds)
{
    mSamples[mNext] = milliseconds;
    mNext = (mNext + 1) % mSamples.size();
    mCount = std::min(mCount + 1, mSamples.size());
}

void FrameTimeHistory::Clear()
{
    mNext = 0;
    mCount = 0;
}

std::vector<float> FrameTimeHistory::Ordered() const
{
    std::vector<float> ordered;
    ordered.reserve(mCount);
    // The size is added first so the unsigned subtraction cannot wrap: with 4 slots, mNext 1 and
    // mCount 3, start is (1 + 4 - 3) % 4 = 2.
    const std::size_t start = (mNext + mSamples.size() - mCount) % mSamples.size();
    for (std::size_t i = 0; i < mCount; ++i)
        ordered.push_back(mSamples[(start + i) % mSamples.size()]);
    return ordered;
}

float FrameTimeHistory::Latest() const
{
    return mCount == 0 ? 0.0f : mSamples[(mNext + mSamples.size() - 1) % mSamples.size()];
}

float FrameTimeHistory::Max() const
{
    const std::vector<float> ordered = Ordered();
    return ordered.empty() ? 0.0f : *std::max_element(ordered.begin(), ordered.end());
}

float FrameTimeHistory::Percentile(float fraction) const
{
    std::vector<float> sorted = Ordered();
    if (sorted.empty())
        return 0.0f;
    std::sort(sorted.begin(), sorted.end());
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);
    // For 5 samples and 0.5 the rank is ceil(2.5) = 3, which is index 2, the middle one.
    const auto rank = static_cast<std::size_t>(std::ceil(clamped * static_cast<float>(sorted.size())));
    return sorted[rank == 0 ? 0 : rank - 1];
}

} // namespace Engine
