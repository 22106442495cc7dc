/*
 * Parses a JSON parameter file into plain structs, checking names and ranges on the way. Each JSON
 * object is wrapped in a Reader, which copies known keys over the struct's defaults and at the end
 * rejects keys that were not asked for. The file's type picks the effect or the music branch, and
 * both lead down to ParseLayer for their layers. Failures go through Context::Fail, so their
 * message starts with the file's name.
 */
#include "SfxParams.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Sfx
{
namespace
{
using Json = nlohmann::json;

// Holds the file name by reference, so it must not outlive the string it was built from.
struct Context
{
    const std::string& file;
    [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error(file + ": " + what); }
};

// Reads only known keys and refuses unknown ones, so a typo in a parameter
// name is an error rather than a silently ignored setting.
class Reader
{
public:
    // Keeps references to the JSON and the context, so both must outlive the reader. The check
    // uses mWhere because where has been moved from.
    Reader(const Json& json, const Context& context, std::string where)
        : mJson(json), mContext(context), mWhere(std::move(where))
    {
        if (!json.is_object())
            mContext.Fail(mWhere + " must be an object");
    }
    // Call after reading every key.
    void Finish() const
    {
        for (auto it = mJson.begin(); it != mJson.end(); ++it)
            if (!Seen(it.key()))
                mContext.Fail(mWhere + ": unknown key \"" + it.key() + "\"");
    }

    // The key counts as known even when it is absent. In that case out keeps its value, which is
    // how struct defaults survive. A value of the wrong type ends in Fail with its path, such as
    // "tracks[0].gain".
    template <class T>
    void Get(const char* key, T& out)
    {
        mKeys.push_back(key);
        if (!mJson.contains(key))
            return;
        try
        {
            out = mJson.at(key).get<T>();
        }
        catch (const Json::exception& error)
        {
            mContext.Fail(mWhere + "." + key + ": " + error.what());
        }
    }
    // Returns a pointer into the parsed document, or null when the key is missing. Finish on this
    // reader checks only the child's name, so the child needs a Reader of its own for its keys.
    const Json* Child(const char* key)
    {
        mKeys.push_back(key);
        return mJson.contains(key) ? &mJson.at(key) : nullptr;
    }

private:
    bool Seen(const std::string& key) const
    {
        for (const std::string& k : mKeys)
            if (k == key)
                return true;
        return false;
    }

    const Json& mJson;
    const Context& mContext;
    std::string mWhere;
    std::vector<std::string> mKeys;
};

EWave ParseWave(const std::string& name, const Context& context)
{
    if (name == "sine")
        return EWave::Sine;
    if (name == "triangle")
        return EWave::Triangle;
    if (name == "square")
        return EWave::Square;
    if (name == "saw")
        return EWave::Saw;
    if (name == "noise")
        return EWave::Noise;
    // Fail never returns, so no return value is needed here.
    context.Fail("unknown wave \"" + name + "\" (sine, triangle, square, saw, noise)");
}

Layer ParseLayer(const Json& json, const Context& context, const std::string& where)
{
    Layer layer;
    Reader r(json, context, where);
    std::string wave = "sine";
    r.Get("wave", wave);
    layer.wave = ParseWave(wave, context);
    r.Get("start", layer.start);
    r.Get("freq", layer.freq);
    r.Get("ratio", layer.ratio);
    r.Get("fixedPitch", layer.fixedPitch);
    r.Get("slide", layer.slide);
    r.Get("slideTime", layer.slideTime);
    r.Get("duty", layer.duty);
    r.Get("dutyEnd", layer.dutyEnd);
    r.Get("vibratoDepth", layer.vibratoDepth);
    r.Get("vibratoRate", layer.vibratoRate);
    r.Get("vibratoDelay", layer.vibratoDelay);
    r.Get("sustainTime", layer.sustainTime);
    r.Get("lowpass", layer.lowpass);
    r.Get("lowpassEnd", layer.lowpassEnd);
    r.Get("resonance", layer.resonance);
    r.Get("highpass", layer.highpass);
    r.Get("drive", layer.drive);
    r.Get("crushBits", layer.crushBits);
    r.Get("crushRate", layer.crushRate);
    r.Get("gain", layer.gain);
    r.Get("seed", layer.seed);
    if (const Json* env = r.Child("envelope"))
    {
        Reader e(*env, context, where + ".envelope");
        e.Get("attack", layer.envelope.attack);
        e.Get("hold", layer.envelope.hold);
        e.Get("decay", layer.envelope.decay);
        e.Get("sustain", layer.envelope.sustain);
        e.Get("release", layer.envelope.release);
        e.Get("curve", layer.envelope.curve);
        e.Finish();
    }
    r.Finish();
    // RenderLayer interpolates the slide through its logarithm, which needs a value above 0.
    if (layer.freq <= 0.0 || layer.ratio <= 0.0 || layer.slide <= 0.0)
        context.Fail(where + ": freq, ratio and slide must be positive");
    // The upper limit keeps the filter damped: RenderLayer's damping term falls to about 0.09 at
    // 0.95.
    if (layer.resonance < 0.0 || layer.resonance > 0.95)
        context.Fail(where + ": resonance is 0..0.95");
    if (layer.crushBits < 0 || layer.crushBits > 16)
        context.Fail(where + ": crushBits is 0..16");
    // Stage times of 0 are allowed because HeldLevel skips an empty stage before it would divide
    // by its length.
    const Envelope& e = layer.envelope;
    if (e.attack < 0 || e.hold < 0 || e.decay < 0 || e.release < 0 || e.curve <= 0 || e.sustain < 0 ||
        e.sustain > 1)
        context.Fail(where + ": envelope times must be >= 0, sustain 0..1, curve > 0");
    return layer;
}

std::vector<Layer> ParseLayers(const Json* json, const Context& context, const std::string& where)
{
    // json is null when the key was missing, so that case fails here as well.
    if (!json || !json->is_array() || json->empty())
        context.Fail(where + ": \"layers\" must be a non-empty array");
    std::vector<Layer> layers;
    for (std::size_t i = 0; i < json->size(); ++i)
        layers.push_back(ParseLayer((*json)[i], context, where + ".layers[" + std::to_string(i) + "]"));
    return layers;
}

// Leaves Finish to ParseSoundFile, which owns the reader and has read type and comment from it.
void ParseEffect(Reader& r, Effect& effect, const Context& context)
{
    r.Get("sampleRate", effect.sampleRate);
    r.Get("gain", effect.gain);
    r.Get("normalize", effect.normalize);
    r.Get("drive", effect.drive);
    effect.layers = ParseLayers(r.Child("layers"), context, "effect");
}

// Instruments are read before tracks so that each track's instrument name can be checked against
// them. The checks on names let the renderer look up instruments and patterns with at() without a
// miss. As in ParseEffect, Finish is left to the caller.
void ParseMusic(Reader& r, Music& music, const Context& context)
{
    r.Get("sampleRate", music.sampleRate);
    r.Get("bpm", music.bpm);
    r.Get("stepsPerBeat", music.stepsPerBeat);
    r.Get("beatsPerBar", music.beatsPerBar);
    r.Get("bars", music.bars);
    r.Get("drive", music.drive);
    r.Get("normalize", music.normalize);
    // StepFrame divides by bpm times stepsPerBeat, and a loop of zero bars or beats would have no
    // frames to fold onto.
    if (music.bpm <= 0 || music.stepsPerBeat <= 0 || music.beatsPerBar <= 0 || music.bars <= 0)
        context.Fail("bpm, stepsPerBeat, beatsPerBar and bars must be positive");
    const Json* instruments = r.Child("instruments");
    if (!instruments || !instruments->is_object())
        context.Fail("\"instruments\" must be an object");
    for (auto it = instruments->begin(); it != instruments->end(); ++it)
    {
        Instrument instrument;
        Reader ir(it.value(), context, "instruments." + it.key());
        ir.Get("gate", instrument.gate);
        instrument.layers = ParseLayers(ir.Child("layers"), context, "instruments." + it.key());
        ir.Finish();
        music.instruments.emplace(it.key(), std::move(instrument));
    }
    const Json* tracks = r.Child("tracks");
    if (!tracks || !tracks->is_array())
        context.Fail("\"tracks\" must be an array");
    for (std::size_t i = 0; i < tracks->size(); ++i)
    {
        const std::string where = "tracks[" + std::to_string(i) + "]";
        Track track;
        Reader tr((*tracks)[i], context, where);
        tr.Get("instrument", track.instrument);
        tr.Get("gain", track.gain);
        // Read as a whole map; a pattern that isn't a string fails inside Get.
        tr.Get("patterns", track.patterns);
        tr.Get("sequence", track.sequence);
        if (const Json* echo = tr.Child("echo"))
        {
            Reader er(*echo, context, where + ".echo");
            er.Get("time", track.echo.time);
            er.Get("feedback", track.echo.feedback);
            er.Get("mix", track.echo.mix);
            er.Finish();
        }
        tr.Finish();
        if (music.instruments.find(track.instrument) == music.instruments.end())
            context.Fail(where + ": no instrument \"" + track.instrument + "\"");
        // Patterns that the sequence doesn't name are accepted.
        for (const std::string& name : track.sequence)
            if (track.patterns.find(name) == track.patterns.end())
                context.Fail(where + ": sequence names unknown pattern \"" + name + "\"");
        music.tracks.push_back(std::move(track));
    }
}
} // namespace

SoundFile ParseSoundFile(const std::string& jsonText, const std::string& fileName)
{
    const Context context{fileName};
    Json json;
    try
    {
        json = Json::parse(jsonText);
    }
    catch (const Json::exception& error)
    {
        context.Fail(error.what());
    }
    SoundFile file;
    Reader r(json, context, "file");
    std::string type = "effect";
    r.Get("type", type);
    std::string comment;
    // The comment is read and dropped, just so that Finish accepts the key.
    r.Get("comment", comment);
    if (type == "effect")
        ParseEffect(r, file.effect, context);
    else if (type == "music")
    {
        file.isMusic = true;
        ParseMusic(r, file.music, context);
    }
    else
        context.Fail("type is \"effect\" or \"music\"");
    // Must come after the branch, because the known keys depend on the type: bpm in an effect file
    // is refused as unknown.
    r.Finish();
    return file;
}

} // namespace Sfx
