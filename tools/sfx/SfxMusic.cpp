/*
 * Turns the parsed tracks of a loop into samples. For each track, the patterns are laid end to end
 * as timed events, each pitch and layer of an event is added to the track's own bus, and the bus
 * takes its echo and gain before it joins the mix. Event starts and loop length come from the same
 * integer frame arithmetic, so tracks share one grid. The ring-out is folded back onto the start
 * before the master stage runs.
 */
#include "SfxMusic.h"

#include "SfxMath.h"
#include "SfxSynth.h"

#include <sstream>
#include <stdexcept>

namespace Sfx
{
namespace
{
// Longest ring-out (releases, echoes) a track can add past its last note.
constexpr double cTailSeconds = 6.0;

// Feedback delay: each wet sample is the dry one from one delay ago plus a share of the wet one
// from then. With mix 0.3 and feedback 0.3, the first repeat comes at 0.3 and the second at 0.09.
// A delay of zero, or one not shorter than the buffer, leaves the samples alone.
void ApplyEcho(std::vector<double>& samples, const Echo& echo, int sampleRate)
{
    const std::size_t delay = static_cast<std::size_t>(std::floor(echo.time * sampleRate + 0.5));
    if (delay == 0 || delay >= samples.size())
        return;
    std::vector<double> wet(samples.size(), 0.0);
    for (std::size_t i = delay; i < samples.size(); ++i)
        wet[i] = samples[i - delay] + echo.feedback * wet[i - delay];
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] += echo.mix * wet[i];
}
} // namespace

int MidiFromName(const std::string& name)
{
    // Semitones above C, since octave numbers change at C and not at A.
    static const int cSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::runtime_error("bad note \"" + name + "\"");
    int semitone = cSemitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        ++semitone, ++i;
    else if (name[i] == 'b')
        --semitone, ++i;
    if (i >= name.size())
        throw std::runtime_error("bad note \"" + name + "\"");
    int octave = 0;
    try
    {
        std::size_t used = 0;
        octave = std::stoi(name.substr(i), &used);
        // stoi stops at the first character it can't use, so "4x" would pass as 4 without this
        // check. The catch below swaps the empty message for one that names the note.
        if (used != name.size() - i)
            throw std::runtime_error("");
    }
    catch (const std::exception&)
    {
        throw std::runtime_error("bad note \"" + name + "\"");
    }
    // A4 gives (4 + 1) * 12 + 9 = 69.
    return (octave + 1) * 12 + semitone;
}

std::vector<NoteEvent> ParseTrack(const Track& track, int totalSteps)
{
    std::vector<NoteEvent> events;
    int step = 0;
    for (const std::string& name : track.sequence)
    {
        std::istringstream tokens(track.patterns.at(name));
        std::string token;
        while (tokens >> token)
        {
            if (token == "|")
                continue;
            if (token == "-")
            {
                // A hold extends the last event only if that event ends right here; after a rest
                // it just passes a step in silence. As step runs on across patterns, a note can be
                // held into the next one.
                if (!events.empty() && events.back().step + events.back().lengthSteps == step)
                    ++events.back().lengthSteps;
            }
            else if (token == "x" || token == "o")
                events.push_back({step, 1, {}, token == "x" ? 1.0 : 0.55});
            else if (token != ".")
            {
                NoteEvent event{step, 1, {}, 1.0};
                std::size_t start = 0;
                // The test is <= so that a trailing "+" leaves an empty last name, which
                // MidiFromName rejects.
                while (start <= token.size())
                {
                    const std::size_t end = std::min(token.find('+', start), token.size());
                    event.midiNotes.push_back(MidiFromName(token.substr(start, end - start)));
                    start = end + 1;
                }
                events.push_back(std::move(event));
            }
            ++step;
        }
    }
    if (step != totalSteps)
        throw std::runtime_error("track \"" + track.instrument + "\" has " + std::to_string(step) +
                                 " steps; the loop has " + std::to_string(totalSteps));
    return events;
}

std::int64_t StepFrame(const Music& music, std::int64_t step)
{
    // Multiplying before dividing keeps rounding from adding up: at 120 bpm, 4 steps per beat and
    // 44100 Hz, step 1 is at 5512 and step 2 at 11025.
    return step * music.sampleRate * 60 / (static_cast<std::int64_t>(music.bpm) * music.stepsPerBeat);
}

std::int64_t LoopFrames(const Music& music)
{
    return StepFrame(music, static_cast<std::int64_t>(music.bars) * music.beatsPerBar * music.stepsPerBeat);
}

std::vector<double> RenderMusicMix(const Music& music, int repeats, bool fold)
{
    const int totalSteps = music.bars * music.beatsPerBar * music.stepsPerBeat;
    const std::size_t loop = static_cast<std::size_t>(LoopFrames(music));
    const std::size_t length =
        loop * static_cast<std::size_t>(repeats) + static_cast<std::size_t>(cTailSeconds * music.sampleRate);
    const double stepSeconds = 60.0 / (static_cast<double>(music.bpm) * music.stepsPerBeat);

    std::vector<double> mix(length, 0.0);
    for (const Track& track : music.tracks)
    {
        const Instrument& instrument = music.instruments.at(track.instrument);
        const std::vector<NoteEvent> events = ParseTrack(track, totalSteps);
        std::vector<double> bus(length, 0.0);
        for (int r = 0; r < repeats; ++r)
        {
            for (const NoteEvent& event : events)
            {
                const std::size_t offset = static_cast<std::size_t>(
                    StepFrame(music, event.step + static_cast<std::int64_t>(r) * totalSteps));
                NoteContext note;
                note.gate = event.lengthSteps * stepSeconds * instrument.gate;
                note.velocity = event.velocity;
                // The salt depends on the place in the loop only, so every
                // repeat of the loop sounds the same.
                note.seedSalt = static_cast<std::uint64_t>(event.step) + 1;
                std::vector<int> pitches = event.midiNotes;
                // -1 stands for no pitch and becomes frequency 0, which makes RenderLayer use the
                // layer's own freq.
                if (pitches.empty())
                    pitches.push_back(-1);
                for (int midi : pitches)
                {
                    note.noteFrequency = midi < 0 ? 0.0 : Math::NoteFrequency(midi);
                    for (const Layer& layer : instrument.layers)
                        RenderLayer(layer, music.sampleRate, note, bus, offset);
                }
            }
        }
        // RenderLayer may have grown the bus; cut it back so that it matches the mix.
        bus.resize(length, 0.0);
        ApplyEcho(bus, track.echo, music.sampleRate);
        for (std::size_t i = 0; i < length; ++i)
            mix[i] += bus[i] * track.gain;
    }
    if (!fold)
        return mix;
    std::vector<double> folded(loop, 0.0);
    for (std::size_t i = 0; i < mix.size(); ++i)
        folded[i % loop] += mix[i];
    return folded;
}

std::vector<double> RenderMusic(const Music& music)
{
    // Folding comes first because the tail adds to the start and can raise the peak that
    // ApplyMaster measures.
    std::vector<double> samples = RenderMusicMix(music, 1, true);
    ApplyMaster(samples, music.drive, music.normalize);
    return samples;
}

} // namespace Sfx
