#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

// Decoded sound: 16-bit interleaved PCM, mono or stereo, any sample rate (the
// device resamples). Immutable once made and shared by every source that
// plays it; backends upload it on first use.
class AudioClip
{
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    const std::string& Name() const { return mName; }
    int SampleRate() const { return mSampleRate; }
    int Channels() const { return mChannels; }
    std::size_t FrameCount() const { return mSamples.size() / static_cast<std::size_t>(mChannels); }
    double DurationSeconds() const { return static_cast<double>(FrameCount()) / mSampleRate; }
    const std::vector<std::int16_t>& Samples() const { return mSamples; }

private:
    std::string mName;
    int mSampleRate;
    int mChannels;
    std::vector<std::int16_t> mSamples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace Engine
