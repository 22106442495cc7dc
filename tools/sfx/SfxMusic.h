#pragma once

#include "SfxParams.h"

#include <cstdint>
#include <vector>

namespace Sfx
{

// A note or hit of a track: steps are sixteenths (or whatever stepsPerBeat says).
struct NoteEvent
{
    int step = 0;
    int lengthSteps = 1;
    std::vector<int> midiNotes; // empty for a hit of a fixed-pitch instrument
    double velocity = 1.0;
};

// Pattern tokens, separated by spaces ("|" is ignored, for readability):
// "." rest, "-" holds the previous note one more step, "x" a hit, "o" a soft
// hit, "A2" / "C#4" / "Eb3" a note, "A3+C4+E4" a chord.
std::vector<NoteEvent> ParseTrack(const Track& track, int totalSteps);

int MidiFromName(const std::string& name);

// Frame at which a step starts; exact integer arithmetic, so step grids never
// drift against the loop length.
std::int64_t StepFrame(const Music& music, std::int64_t step);
std::int64_t LoopFrames(const Music& music);

// The mix before the master stage. With fold, everything that rings past the
// loop's end is wrapped onto its start, which is exactly what the listener
// hears when the loop repeats: the file loops without a seam. `repeats`
// plays the sequence that many times in a row (tests compare the two).
std::vector<double> RenderMusicMix(const Music& music, int repeats, bool fold);

std::vector<double> RenderMusic(const Music& music);

} // namespace Sfx
