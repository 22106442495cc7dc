#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The parameter files under tools/sfx/sounds, as data. Every field has a
// default, so a file only names what it changes; see README.md for the format.
namespace Sfx
{

enum class EWave
{
    Sine,
    Triangle,
    Square,
    Saw,
    Noise,
};

struct Envelope
{
    double attack = 0.002; // s, linear rise
    double hold = 0.0;     // s at full level
    double decay = 0.2;    // s from full to sustain level
    double sustain = 0.0;  // level held while the note is held
    double release = 0.02; // s from the level at note-off to silence
    // Shape of decay and release: 1 is linear, larger drops faster at first
    // (a punchier, more natural fade).
    double curve = 2.0;
};

// One oscillator with its envelope and effects chain:
// oscillator -> envelope -> low-pass -> high-pass -> drive -> bit crush -> gain.
struct Layer
{
    EWave wave = EWave::Sine;
    double start = 0.0; // s after the sound (or note) starts
    // Pitch: an absolute frequency, or (in instruments) a ratio to the note.
    double freq = 440.0;
    double ratio = 1.0;
    bool fixedPitch = false;
    // Exponential slide from freq to freq*slide over slideTime.
    double slide = 1.0;
    double slideTime = 0.0;
    double duty = 0.5;         // square wave high fraction
    double dutyEnd = -1;       // < 0: no duty sweep; swept over the layer's length
    double vibratoDepth = 0.0; // semitones
    double vibratoRate = 5.0;  // Hz
    double vibratoDelay = 0.0; // s before vibrato fades in (over the same time)
    Envelope envelope;
    // Sustain time for one-shot sounds (instrument notes use their length).
    double sustainTime = 0.0;
    // Filters: 0 = off. Low-pass cutoff sweeps exponentially to lowpassEnd
    // over the layer's length.
    double lowpass = 0.0;
    double lowpassEnd = 0.0;
    double resonance = 0.0; // 0..0.95
    double highpass = 0.0;
    double drive = 0.0;     // tanh saturation amount, 0 = clean
    int crushBits = 0;      // 0 = off
    double crushRate = 0.0; // Hz sample-and-hold, 0 = off
    double gain = 1.0;
    std::uint64_t seed = 1;
};

struct Effect
{
    int sampleRate = 44100;
    std::vector<Layer> layers;
    double gain = 1.0;
    // Peak level after normalising; 0 keeps the raw level.
    double normalize = 0.0;
    // Master soft clip applied before normalising, 0 = off.
    double drive = 0.0;
};

struct Echo
{
    double time = 0.0; // s, 0 = off
    double feedback = 0.3;
    double mix = 0.3;
};

struct Instrument
{
    std::vector<Layer> layers;
    // Fraction of the written note length that is held before release.
    double gate = 0.9;
};

struct Track
{
    std::string instrument;
    double gain = 1.0;
    Echo echo;
    // Named bars of step tokens; the sequence lists them in playing order.
    std::map<std::string, std::string> patterns;
    std::vector<std::string> sequence;
};

struct Music
{
    int sampleRate = 44100;
    int bpm = 120;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    int bars = 8;
    std::map<std::string, Instrument> instruments;
    std::vector<Track> tracks;
    double drive = 0.0;
    double normalize = 0.9;
};

// A parameter file holds either an effect or a music loop.
struct SoundFile
{
    bool isMusic = false;
    Effect effect;
    Music music;
};

// Throws std::runtime_error with the file's name and what is wrong.
SoundFile ParseSoundFile(const std::string& jsonText, const std::string& fileName);

} // namespace Sfx
