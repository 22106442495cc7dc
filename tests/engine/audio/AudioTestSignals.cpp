/*
 * Makes short sine tones as audio files or in-memory clips, and measures sampled sound so that
 * tests can tell when something played and at what pitch. One sample generator feeds both the file
 * writer and the clip maker. For measuring, a clip's first channel becomes floats, loud stretches
 * are cut out as segments, and a segment's frequency comes from its zero crossings.
 */
#include "AudioTestSignals.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace AudioTestSignals
{
namespace
{
std::vector<std::int16_t> ToneSamples(double frequency, double seconds, int sampleRate)
{
    const std::size_t frames = static_cast<std::size_t>(seconds * sampleRate);
    const std::size_t ramp = static_cast<std::size_t>(0.005 * sampleRate);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
    {
        double gain = 0.5;
        // Linear fades of 5 ms at both ends, 240 samples at 48000 Hz, keep the tone from starting
        // or stopping with a jump. In a tone shorter than two fades they overlap and multiply.
        if (i < ramp)
            gain *= static_cast<double>(i) / ramp;
        if (frames - i < ramp)
            gain *= static_cast<double>(frames - i) / ramp;
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
        samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * gain * std::sin(phase)));
    }
    return samples;
}
} // namespace

ScratchDir::ScratchDir()
{
    static int counter = 0;
    mPath = std::filesystem::temp_directory_path() /
            ("vl-audio-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Process ids are reused, so a folder left by an earlier run is removed first.
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing it out of the
    // destructor.
    std::filesystem::remove_all(mPath, ignored);
}

void WriteTone(const std::filesystem::path& path, EFileKind kind, double frequency, double seconds,
               int sampleRate)
{
    const std::vector<std::int16_t> samples = ToneSamples(frequency, seconds, sampleRate);
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format =
        kind == EFileKind::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

Engine::AudioClipPtr MakeToneClip(double frequency, double seconds, int sampleRate)
{
    return std::make_shared<Engine::AudioClip>("tone", sampleRate, 1,
                                               ToneSamples(frequency, seconds, sampleRate));
}

std::vector<float> FirstChannel(const Engine::AudioClip& clip)
{
    std::vector<float> out(clip.FrameCount());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = clip.Samples()[i * clip.Channels()] / 32768.0f;
    return out;
}

std::vector<Segment> FindSegments(const std::vector<float>& samples, float threshold,
                                  std::size_t minGapSamples)
{
    std::vector<Segment> segments;
    bool open = false;
    std::size_t lastLoud = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        if (std::fabs(samples[i]) <= threshold)
            continue;
        // With loud samples at 10, 11 and 15 and a gap limit of 3, 15 - 11 = 4 closes the first
        // segment as 10 to 12, end excluded, and a new one opens at 15. Quiet spells within the
        // limit, such as a tone's zero crossings, stay inside a segment.
        if (open && i - lastLoud > minGapSamples)
        {
            segments.back().end = lastLoud + 1;
            open = false;
        }
        if (!open)
        {
            segments.push_back({i, i + 1});
            open = true;
        }
        lastLoud = i;
    }
    if (open)
        segments.back().end = lastLoud + 1;
    return segments;
}

double EstimateFrequency(const std::vector<float>& samples, Segment segment, int sampleRate)
{
    // Interpolated upward crossings: the span between the first and the last
    // holds a whole number of periods.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = segment.begin + 1; i < segment.end; ++i)
    {
        const float a = samples[i - 1], b = samples[i];
        if (a < 0.0f && b >= 0.0f)
        {
            // Here a is negative and b is not, so a - b cannot be zero. For a = -0.25 and b = 0.75
            // the crossing lies 0.25 of a sample after i - 1.
            const double t = static_cast<double>(i - 1) + a / (a - b);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    // Five crossings enclose four periods: over 400 samples at 44100 Hz that gives 4 / (400 /
    // 44100) = 441 Hz.
    return (crossings - 1) / ((last - first) / sampleRate);
}

} // namespace AudioTestSignals
