#pragma once

#include <array>
#include <cstdint>

namespace DefaultNamespace
{

// Frame times in 0.01 ms bins up to 200 ms (longer ones in the last bin):
// percentiles of any number of frames in constant memory, so a long soak's
// own bookkeeping does not grow the memory it measures.
class FrameTimeHistogram
{
public:
    void Add(double milliseconds);
    std::uint64_t Count() const { return mCount; }
    // The upper edge of the bin holding the `fraction` (0..1) point; 0 when
    // nothing was added.
    double Percentile(double fraction) const;
    double Maximum() const { return mMaximum; }

private:
    static constexpr double cBinMs = 0.01;
    static constexpr std::size_t cBins = 20000;
    std::array<std::uint32_t, cBins> mBins{};
    std::uint64_t mCount = 0;
    double mMaximum = 0.0;
};

} // namespace DefaultNamespace
