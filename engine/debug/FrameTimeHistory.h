#pragma once

#include <cstddef>
#include <vector>

namespace Engine
{

// The last `capacity` frame times (milliseconds), oldest first, and their
// summary for the console's frame-time graph.
class FrameTimeHistory
{
public:
    explicit FrameTimeHistory(std::size_t capacity = 240);

    void Add(float milliseconds);
    void Clear();

    std::size_t Size() const { return mCount; }
    std::size_t Capacity() const { return mSamples.size(); }
    // Oldest first, for the graph.
    std::vector<float> Ordered() const;
    float Latest() const;
    float Median() const { return Percentile(0.5f); }
    float Max() const;
    // Nearest-rank percentile of the kept samples (0 when empty).
    float Percentile(float fraction) const;

private:
    std::vector<float> mSamples;
    std::size_t mNext = 0;
    std::size_t mCount = 0;
};

} // namespace Engine
