#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// Fixtures and measurements shared by the audio tests.
namespace AudioTestSignals
{

// A fresh folder under the system's temporary directory, removed at the end.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

enum class EFileKind
{
    Wav,
    OggVorbis,
};

// A sine tone at 0.5 of full scale, with 5 ms ramps so that its edges do not
// click (the measurements look for the tone's own edges).
void WriteTone(const std::filesystem::path& path, EFileKind kind, double frequency, double seconds,
               int sampleRate = 44100);

Engine::AudioClipPtr MakeToneClip(double frequency, double seconds, int sampleRate = 44100);

struct Segment
{
    std::size_t begin = 0;
    std::size_t end = 0; // one past the last loud sample
};

// The first channel of an interleaved clip as floats in [-1, 1].
std::vector<float> FirstChannel(const Engine::AudioClip& clip);

// Runs of samples louder than `threshold`; quieter gaps shorter than
// `minGapSamples` do not split a run (a sine crosses zero every half period).
std::vector<Segment> FindSegments(const std::vector<float>& samples, float threshold,
                                  std::size_t minGapSamples);

// Frequency from the upward zero crossings within the segment.
double EstimateFrequency(const std::vector<float>& samples, Segment segment, int sampleRate);

} // namespace AudioTestSignals
