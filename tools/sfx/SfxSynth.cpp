/*
 * Renders layers into sample buffers and packs samples as WAV bytes. RenderLayer runs one
 * oscillator sample by sample through its effects chain and adds it to the output, so layers and
 * notes stack in one buffer. RenderEffect does this for each layer, then applies the master stage,
 * gain and a short fade. Noise and filter state live inside a single RenderLayer call, so the same
 * input gives the same samples again.
 */
#include "SfxSynth.h"

#include "SfxMath.h"

#include <algorithm>
#include <cmath>

namespace Sfx
{
namespace
{
using namespace Math;

constexpr double cSqrt2 = 1.41421356237309504880;
// Filter coefficients are recomputed this often during a sweep: finer than
// the ear can follow, coarse enough to keep rendering quick.
constexpr int cCoefficientInterval = 16;

// Curve for the falling stages: at x = 0.5, curve 1 gives 0.5 and curve 2 gives 0.25. The whole
// powers are multiplied out, which spares the Log and Exp inside Pow.
double Shape(double x, double curve)
{
    if (x <= 0.0)
        return 0.0;
    if (curve == 1.0)
        return x;
    if (curve == 2.0)
        return x * x;
    if (curve == 3.0)
        return x * x * x;
    return Pow(x, curve);
}

// A negative gate means no note length was given; the sound is then held for attack, hold, decay
// and sustainTime. The default envelope gives 0.002 + 0 + 0.2 + 0 = 0.202 s.
double HeldGate(const Layer& layer, double gate)
{
    const Envelope& e = layer.envelope;
    return gate >= 0.0 ? gate : e.attack + e.hold + e.decay + layer.sustainTime;
}

// Level before any release, t seconds into the note.
double HeldLevel(const Envelope& e, double t)
{
    // The strict comparisons skip a stage of length 0, so t is never divided by zero.
    if (t < e.attack)
        return t / e.attack;
    t -= e.attack;
    if (t < e.hold)
        return 1.0;
    t -= e.hold;
    if (t < e.decay)
        return e.sustain + (1.0 - e.sustain) * Shape(1.0 - t / e.decay, e.curve);
    return e.sustain;
}

double EnvelopeLevel(const Envelope& e, double t, double gate)
{
    if (t < gate)
        return HeldLevel(e, t);
    if (e.release <= 0.0)
        return 0.0;
    const double u = (t - gate) / e.release;
    // Release starts from the level reached at the gate, so a note let go during its attack or
    // decay fades from there without a jump.
    return u >= 1.0 ? 0.0 : HeldLevel(e, gate) * Shape(1.0 - u, e.curve);
}

// Smooths a jump of 2 over one sample on each side of the phase wrap, which lessens aliasing. Just
// after the wrap it goes from -1 to 0, just before it from 0 to 1; subtracted from the saw, both
// ends meet at 0.
double PolyBlep(double t, double dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Zero-delay-feedback state-variable filter (Zavalishin's topology): stable
// under fast cutoff sweeps, which the effects rely on.
class StateVariableFilter
{
public:
    // Only the coefficients change, so a sweep can call this mid-sound without losing the filter's
    // state. g is tan(pi * cutoff / sampleRate); the 0.45 limit keeps c at or below 0.225, short
    // of the quarter cycle where the cosine is 0. A smaller k means more resonance.
    void Set(double cutoff, double sampleRate, double k)
    {
        const double c = std::min(cutoff, 0.45 * sampleRate) / (2.0 * sampleRate);
        const double g = SinCycles(c) / CosCycles(c);
        mK = k;
        mA1 = 1.0 / (1.0 + g * (g + k));
        mA2 = g * mA1;
        mA3 = g * mA2;
    }
    // Returns the low-pass output; high-pass is kept in High().
    double Process(double v0)
    {
        const double v3 = v0 - mIc2;
        const double v1 = mA1 * mIc1 + mA2 * v3;
        const double v2 = mIc2 + mA2 * mIc1 + mA3 * v3;
        mIc1 = 2.0 * v1 - mIc1;
        mIc2 = 2.0 * v2 - mIc2;
        mHigh = v0 - mK * v1 - v2;
        return v2;
    }
    double High() const { return mHigh; }

private:
    double mK = cSqrt2, mA1 = 0.0, mA2 = 0.0, mA3 = 0.0;
    double mIc1 = 0.0, mIc2 = 0.0, mHigh = 0.0;
};
} // namespace

double LayerLength(const Layer& layer, double gate)
{
    return layer.start + HeldGate(layer, gate) + layer.envelope.release;
}

// Adds to what out already holds, growing the buffer when the layer ends past it.
void RenderLayer(const Layer& layer, int sampleRate, const NoteContext& note, std::vector<double>& out,
                 std::size_t offset)
{
    const double sr = sampleRate;
    const double gate = HeldGate(layer, note.gate);
    const double length = gate + layer.envelope.release;
    const std::size_t frames = static_cast<std::size_t>(std::ceil(length * sr));
    const std::size_t first = offset + static_cast<std::size_t>(std::floor(layer.start * sr + 0.5));
    if (out.size() < first + frames)
        out.resize(first + frames, 0.0);

    const double baseFreq =
        layer.fixedPitch || note.noteFrequency <= 0.0 ? layer.freq : note.noteFrequency * layer.ratio;
    // Slides and sweeps are linear in the logarithm: with slide 2, 440 Hz passes 622 Hz halfway to
    // 880 Hz.
    const double logSlide = Log(layer.slide);
    const double vibratoFactor = layer.vibratoDepth / 12.0 * cLn2;
    // The salt gives each step of a loop its own noise, while a rerun repeats it exactly; unsigned
    // overflow just wraps.
    Random random(layer.seed * 0x9E3779B97F4A7C15ull + note.seedSalt * 0xD1B54A32D192ED03ull + 1);

    StateVariableFilter lowpass, highpass;
    const double resonanceK = cSqrt2 * (1.0 - layer.resonance) + 0.02;
    const bool sweep = layer.lowpass > 0.0 && layer.lowpassEnd > 0.0;
    const double logSweep = sweep ? Log(layer.lowpassEnd / layer.lowpass) : 0.0;
    if (layer.lowpass > 0.0)
        lowpass.Set(layer.lowpass, sr, resonanceK);
    if (layer.highpass > 0.0)
        highpass.Set(layer.highpass, sr, cSqrt2);
    // Scales so that an input of 1 still comes out as 1 after the tanh.
    const double driveNorm = layer.drive > 0.0 ? 1.0 / Tanh(layer.drive) : 1.0;
    const double crushSteps = layer.crushBits > 0 ? std::ldexp(1.0, layer.crushBits - 1) : 0.0;

    double phase = 0.0;
    double noiseValue = random.Bipolar();
    // Starting crushPhase at 1 makes the first sample be taken at once; otherwise crushHeld would
    // put out zeros at first.
    double crushPhase = 1.0, crushHeld = 0.0;
    const double gain = layer.gain * note.velocity;

    for (std::size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / sr;
        double freq = baseFreq;
        if (layer.slide != 1.0)
        {
            const double u = layer.slideTime > 0.0 ? std::min(t / layer.slideTime, 1.0) : 1.0;
            freq *= Exp(logSlide * u);
        }
        if (layer.vibratoDepth != 0.0)
        {
            double amount = 1.0;
            // A delay of 0.5 s means no vibrato until 0.5 s and full depth at 1 s.
            if (layer.vibratoDelay > 0.0)
                amount = std::clamp((t - layer.vibratoDelay) / layer.vibratoDelay, 0.0, 1.0);
            if (amount > 0.0)
                freq *= Exp(vibratoFactor * amount * SinCycles(layer.vibratoRate * t));
        }
        // At most half a cycle, so PolyBlep's two windows can't overlap.
        const double dt = std::min(freq / sr, 0.5);

        double value = 0.0;
        switch (layer.wave)
        {
        case EWave::Sine:
            value = SinCycles(phase);
            break;
        case EWave::Triangle:
            value = 1.0 - 4.0 * std::fabs(phase - 0.5);
            break;
        case EWave::Saw:
            value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            break;
        case EWave::Square:
        {
            double duty = layer.duty;
            if (layer.dutyEnd >= 0.0)
                duty += (layer.dutyEnd - layer.duty) * (t / length);
            duty = std::clamp(duty, 0.02, 0.98);
            // Phase counted from the falling edge, which lies at duty; that edge goes down, so its
            // correction has the opposite sign.
            double shifted = phase + 1.0 - duty;
            shifted -= std::floor(shifted);
            // A pulse of duty d averages 2d - 1: take it out, or narrow
            // pulses push the whole mix off centre.
            value = (phase < duty ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(shifted, dt) -
                    (2.0 * duty - 1.0);
            break;
        }
        case EWave::Noise:
            value = noiseValue;
            break;
        }
        phase += freq / sr;
        if (phase >= 1.0)
        {
            phase -= std::floor(phase);
            // Noise holds a value for one cycle, so freq sets how often it changes.
            if (layer.wave == EWave::Noise)
                noiseValue = random.Bipolar();
        }
        // Noise faster than the output rate is plain white noise.
        if (layer.wave == EWave::Noise && freq >= sr)
            noiseValue = random.Bipolar();

        value *= EnvelopeLevel(layer.envelope, t, gate);

        if (layer.lowpass > 0.0)
        {
            if (sweep && i % cCoefficientInterval == 0)
                lowpass.Set(layer.lowpass * Exp(logSweep * (t / length)), sr, resonanceK);
            value = lowpass.Process(value);
        }
        if (layer.highpass > 0.0)
        {
            highpass.Process(value);
            value = highpass.High();
        }
        if (layer.drive > 0.0)
            value = Tanh(layer.drive * value) * driveNorm;
        if (layer.crushRate > 0.0)
        {
            // At crushRate 11025 and 44100 Hz, every fourth sample is taken and held.
            crushPhase += layer.crushRate / sr;
            if (crushPhase >= 1.0)
            {
                crushPhase -= std::floor(crushPhase);
                crushHeld = value;
            }
            value = crushHeld;
        }
        // With crushBits 3 there are 4 steps per unit, so 0.3 becomes floor(1.7) / 4 = 0.25.
        if (crushSteps > 0.0)
            value = std::floor(value * crushSteps + 0.5) / crushSteps;

        out[first + i] += value * gain;
    }
}

void ApplyMaster(std::vector<double>& samples, double drive, double peak)
{
    if (drive > 0.0)
    {
        const double norm = 1.0 / Tanh(drive);
        for (double& s : samples)
            s = Tanh(drive * s) * norm;
    }
    // Measured after the drive, which changes the peak. A silent buffer is left alone, since the
    // scale would divide by zero.
    if (peak > 0.0)
    {
        double max = 0.0;
        for (double s : samples)
            max = std::max(max, std::fabs(s));
        if (max > 0.0)
            for (double& s : samples)
                s *= peak / max;
    }
}

std::vector<double> RenderEffect(const Effect& effect)
{
    std::vector<double> out;
    for (const Layer& layer : effect.layers)
        RenderLayer(layer, effect.sampleRate, NoteContext{}, out, 0);
    ApplyMaster(out, effect.drive, effect.normalize);
    // Comes after normalising, so normalize 0.9 with gain 0.5 peaks at 0.45.
    for (double& s : out)
        s *= effect.gain;
    // A few milliseconds of fade so that no layer's cut-off can click.
    const std::size_t fade = std::min(out.size(), static_cast<std::size_t>(effect.sampleRate / 200));
    // The last sample is multiplied by 0; at 44100 Hz the fade covers 220 samples.
    for (std::size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<double>(i) / fade;
    return out;
}

std::vector<std::uint8_t> EncodeWav16(const std::vector<double>& samples, int sampleRate)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + samples.size() * 2);
    auto put32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v)
    {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(static_cast<std::uint32_t>(sampleRate));
    put32(static_cast<std::uint32_t>(sampleRate) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(dataBytes);
    for (double s : samples)
    {
        // Clamping keeps loud samples from wrapping round in 16 bits; 1.0 becomes 32767 and -1.0
        // becomes -32767.
        const double clamped = std::clamp(s, -1.0, 1.0);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0))));
    }
    return bytes;
}

} // namespace Sfx
