#pragma once

#include "SfxParams.h"

#include <cstdint>
#include <vector>

namespace Sfx
{

struct NoteContext
{
    // Frequency of the note the layer's ratio applies to; 0 = the layer's freq.
    double noteFrequency = 0.0;
    // Seconds the note is held; < 0 for a one-shot layer, which is held for
    // attack + hold + decay + sustainTime.
    double gate = -1.0;
    double velocity = 1.0;
    // Mixed into the layer's noise seed, so repeated drum hits vary.
    std::uint64_t seedSalt = 0;
};

// Seconds from the layer's note start to silence.
double LayerLength(const Layer& layer, double gate);

// Adds the layer into `out` from frame `offset` on (growing `out` if needed).
void RenderLayer(const Layer& layer, int sampleRate, const NoteContext& note, std::vector<double>& out,
                 std::size_t offset);

std::vector<double> RenderEffect(const Effect& effect);

// Scales to `peak` (if > 0) after an optional tanh soft clip.
void ApplyMaster(std::vector<double>& samples, double drive, double peak);

// 16-bit mono PCM WAV, byte for byte the same on every machine.
std::vector<std::uint8_t> EncodeWav16(const std::vector<double>& samples, int sampleRate);

} // namespace Sfx
