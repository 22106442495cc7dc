#include "engine/audio/AudioFile.h"

#include "engine/log/Log.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine
{
namespace
{
struct SndfileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
// A clip longer than this is refused rather than allocated (a corrupt header
// can claim anything); music loops are far shorter.
constexpr sf_count_t cMaxFrames = sf_count_t(48000) * 60 * 10;
} // namespace

AudioClipPtr DecodeAudioFile(const std::filesystem::path& path, std::string clipName)
{
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file)
    {
        Log::WarningFrom("AudioFile", "cannot read '{}': {}", path.string(), sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames < 0 ||
        info.frames > cMaxFrames)
    {
        Log::WarningFrom("AudioFile", "'{}' has {} channels at {} Hz and {} frames; clips are mono or stereo",
                         path.string(), info.channels, info.samplerate, info.frames);
        return nullptr;
    }
    // Read as normalised floats whatever the encoding: libsndfile's own
    // float-to-short path does not scale float files.
    std::vector<float> decoded(static_cast<std::size_t>(info.frames) * info.channels);
    const sf_count_t read = sf_readf_float(file.get(), decoded.data(), info.frames);
    if (read < 0)
    {
        Log::WarningFrom("AudioFile", "decoding '{}' failed: {}", path.string(), sf_strerror(file.get()));
        return nullptr;
    }
    // Some encoders report more frames than they hold: keep what was decoded.
    decoded.resize(static_cast<std::size_t>(read) * info.channels);
    std::vector<std::int16_t> samples(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(std::clamp(std::lround(decoded[i] * 32768.0f), -32768L, 32767L));
    return std::make_shared<AudioClip>(std::move(clipName), info.samplerate, info.channels,
                                       std::move(samples));
}

} // namespace Engine
