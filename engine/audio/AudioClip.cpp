/*
 * Takes over decoded samples and asserts that they form whole mono or stereo frames.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Assert.h"

namespace Engine
{

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : mName(std::move(name)), mSampleRate(sampleRate), mChannels(channels), mSamples(std::move(samples))
{
    // Checks mSamples, as the parameter has been moved from; testing channels first keeps zero out
    // of the modulo.
    VL_ASSERT(sampleRate > 0 && (channels == 1 || channels == 2) && mSamples.size() % channels == 0,
              "AudioClip '{}': bad format ({} Hz, {} channels, {} samples)", mName, sampleRate, channels,
              mSamples.size());
}

} // namespace Engine
