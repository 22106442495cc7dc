/*
 * Checks the synthesiser's building blocks against values worked out independently: its own math
 * against the standard library, a rendered layer's pitch and envelope, and the bytes of an encoded
 * WAV. Layers are rendered straight into a vector of doubles, and pitch is read back from that
 * vector by timing its zero crossings. Each test builds its own input and shares no state with the
 * others.
 */
#include "SfxSynth.h"
#include "SfxMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Frequency from upward zero crossings in [begin, end).
double Frequency(const std::vector<double>& s, std::size_t begin, std::size_t end, int rate)
{
    // -1 means no crossing yet; a real crossing time is never below `begin`, so it cannot be
    // mistaken for the marker.
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i)
    {
        if (s[i - 1] < 0.0 && s[i] >= 0.0)
        {
            // Interpolates between the two samples: -0.25 followed by 0.75 crosses a quarter of
            // the way, at i - 1 + 0.25. Whole-sample times would be too coarse for the tight
            // tolerance on the end pitch.
            const double t = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    // n crossings enclose n - 1 periods: 5 crossings over 400 samples at 44100 Hz give 4 / (400 /
    // 44100) = 441 Hz.
    return crossings < 2 ? 0.0 : (crossings - 1) / ((last - first) / rate);
}

TEST(SfxSynthTest, OwnMathMatchesTheLibraryClosely)
{
    for (double x = -3.0; x <= 3.0; x += 0.01)
    {
        EXPECT_NEAR(Sfx::Math::SinCycles(x), std::sin(2.0 * Sfx::Math::cPi * x), 1e-9);
        // The tolerance scales with the result, since exp(15) is above three million and a double
        // cannot hold that to an absolute 1e-12.
        EXPECT_NEAR(Sfx::Math::Exp(x * 5.0), std::exp(x * 5.0), 1e-12 * std::exp(x * 5.0));
        EXPECT_NEAR(Sfx::Math::Tanh(x), std::tanh(x), 1e-12);
    }
    for (double x = 1e-6; x < 1e6; x *= 1.7)
        EXPECT_NEAR(Sfx::Math::Log(x), std::log(x), 1e-12);
    EXPECT_NEAR(Sfx::Math::NoteFrequency(57), 220.0, 1e-9);
}

// A held layer's pitch at its start and after its slide, for each wave.
TEST(SfxSynthTest, OscillatorsPlayTheirPitchAndSlide)
{
    struct Case
    {
        Sfx::EWave wave;
        double freq;
        // Ratio of the final pitch to the first: 400 Hz with 0.5 ends at 200 Hz.
        double slide;
    };
    const Case cases[] = {
        {Sfx::EWave::Sine, 440.0, 1.0}, {Sfx::EWave::Triangle, 330.0, 1.0}, {Sfx::EWave::Square, 220.0, 1.0},
        {Sfx::EWave::Saw, 110.0, 1.0},  {Sfx::EWave::Sine, 400.0, 0.5},     {Sfx::EWave::Square, 200.0, 2.0},
    };
    const int rate = 44100;
    for (const Case& c : cases)
    {
        Sfx::Layer layer;
        layer.wave = c.wave;
        layer.freq = c.freq;
        layer.slide = c.slide;
        // The slide ends before the 0.3 s mark where the end pitch is measured, so that window
        // holds a steady tone.
        layer.slideTime = 0.2;
        layer.duty = 0.3;
        layer.envelope = {0.0, 0.0, 0.0, 1.0, 0.0, 1.0};
        layer.sustainTime = 0.5;
        std::vector<double> out;
        Sfx::RenderLayer(layer, rate, Sfx::NoteContext{}, out, 0);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(0.5 * rate));
        const double end = Frequency(out, static_cast<std::size_t>(0.3 * rate), out.size(), rate);
        EXPECT_NEAR(end, c.freq * c.slide, c.freq * c.slide * 0.002) << static_cast<int>(c.wave);
        // 0.03 s still holds about three cycles of the lowest wave, 110 Hz. The tolerance is wide
        // because a sliding pitch has already moved within the window.
        const double start = Frequency(out, 0, static_cast<std::size_t>(0.03 * rate), rate);
        EXPECT_NEAR(start, c.freq, c.freq * 0.1) << static_cast<int>(c.wave);
        // Every wave is centred: narrow pulses included.
        double sum = 0.0;
        // An uncorrected pulse of +1 and -1 with duty 0.3 would average 0.3 - 0.7 = -0.4, far
        // outside the tolerance.
        for (double s : out)
            sum += s;
        EXPECT_NEAR(sum / out.size(), 0.0, 0.01) << static_cast<int>(c.wave);
    }
}

TEST(SfxSynthTest, EnvelopeRisesHoldsDecaysAndReleases)
{
    Sfx::Layer layer;
    layer.wave = Sfx::EWave::Square;
    layer.freq = 1.0; // one slow cycle: the first half is +1, so the output is the envelope
    layer.duty = 0.5;
    layer.envelope = {0.1, 0.1, 0.1, 0.5, 0.1, 1.0};
    // One sample per millisecond, so the indices below, less the offset of 10, read as
    // milliseconds.
    const int rate = 1000;
    Sfx::NoteContext note;
    // Attack, hold and decay take 0.3 s, the sustain lasts until the gate closes at 0.4 s, and the
    // release ends at 0.5 s: 500 samples, all within the positive half cycle.
    note.gate = 0.4;
    std::vector<double> out;
    Sfx::RenderLayer(layer, rate, note, out, 10);
    ASSERT_EQ(out.size(), 10u + 500u);
    EXPECT_EQ(out[0], 0.0);                 // the offset is left untouched
    EXPECT_NEAR(out[10 + 50], 0.5, 1e-9);   // half way up the attack
    EXPECT_NEAR(out[10 + 150], 1.0, 1e-9);  // hold
    EXPECT_NEAR(out[10 + 250], 0.75, 1e-9); // half way down the linear decay
    EXPECT_NEAR(out[10 + 350], 0.5, 1e-9);  // sustain while held
    EXPECT_NEAR(out[10 + 450], 0.25, 1e-9); // half way through the release
    EXPECT_EQ(Sfx::LayerLength(layer, 0.4), 0.5);
}

TEST(SfxSynthTest, WavHeaderDescribesMono16BitPcm)
{
    const std::vector<std::uint8_t> wav = Sfx::EncodeWav16({0.0, 1.0, -1.0, 2.0}, 22050);
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(wav[22], 1); // channels
    EXPECT_EQ(wav[24] | (wav[25] << 8), 22050);
    EXPECT_EQ(wav[34], 16); // bits
    // Samples start at byte 44, two little-endian bytes each, so this is the second one, 1.0.
    EXPECT_EQ(wav[46] | (wav[47] << 8), 32767);
    // 0x8001 is -32767: the scale is symmetric, and -1.0 does not reach -32768.
    EXPECT_EQ(wav[48] | (wav[49] << 8), 0x8001);
    EXPECT_EQ(wav[50] | (wav[51] << 8), 32767); // clipped
}

} // namespace
