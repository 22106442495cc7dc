/*
 * Counts frame times into fixed bins and answers percentiles by walking them from the shortest up,
 * so a result is a bin's upper edge, not an exact time.
 */
#include "game/Soak/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace DefaultNamespace
{

void FrameTimeHistogram::Add(double milliseconds)
{
    if (!std::isfinite(milliseconds) || milliseconds < 0.0)
        milliseconds = 0.0;
    // For example 16.675 ms lands in bin 1667, which Percentile reports as 16.68.
    const auto bin = std::min<std::size_t>(cBins - 1, static_cast<std::size_t>(milliseconds / cBinMs));
    ++mBins[bin];
    ++mCount;
    mMaximum = std::max(mMaximum, milliseconds);
}

double FrameTimeHistogram::Percentile(double fraction) const
{
    if (mCount == 0)
        return 0.0;
    // The smallest bin by which at least `fraction` of the frames are in.
    const auto wanted = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * mCount)));
    // With 10 frames and a fraction of 0.95, wanted is 10, the longest frame's bin.
    std::uint64_t seen = 0;
    for (std::size_t bin = 0; bin < cBins; ++bin)
    {
        seen += mBins[bin];
        if (seen >= wanted)
            return bin == cBins - 1 ? mMaximum : (static_cast<double>(bin) + 1.0) * cBinMs;
    }
    return mMaximum;
}

} // namespace DefaultNamespace
