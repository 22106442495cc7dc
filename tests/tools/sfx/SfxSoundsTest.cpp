#include "SfxMusic.h"
#include "SfxParams.h"
#include "SfxRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

namespace
{

const std::filesystem::path cSounds = std::filesystem::path(VL_SOURCE_DIR) / "tools/sfx/sounds";
const std::filesystem::path cAssets = std::filesystem::path(VL_SOURCE_DIR) / "assets/Audio";

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The committed WAVs are generated files: if a parameter or the synthesiser
// changes, they must be regenerated (tools/sfx/README.md says how), never
// left to drift from their sources.
TEST(SfxSoundsTest, CommittedSoundsAreExactlyWhatTheirParametersRender)
{
    std::set<std::string> rendered;
    for (const auto& file : Sfx::ListSoundFiles(cSounds))
    {
        const std::string name = file.stem().string();
        rendered.insert(name);
        const std::vector<std::uint8_t> committed = ReadBytes(cAssets / (name + ".wav"));
        ASSERT_FALSE(committed.empty()) << "assets/Audio/" << name << ".wav is missing";
        EXPECT_TRUE(Sfx::RenderFileToWav(file) == committed)
            << name << ".wav differs from " << file.filename() << ": run vl_sfx render";
    }
    for (const char* needed : {"bgm", "hit", "boom", "time"})
        EXPECT_TRUE(rendered.count(needed)) << needed;
    for (const auto& entry : std::filesystem::directory_iterator(cAssets))
        if (entry.path().extension() == ".wav")
        {
            EXPECT_TRUE(rendered.count(entry.path().stem().string()))
                << entry.path().filename() << " has no parameter file";
        }
}

TEST(SfxSoundsTest, TheMusicLoopPlayedTwiceIsTheMusicPlayedOnce)
{
    const Sfx::SoundFile file = Sfx::ParseSoundFile(ReadText(cSounds / "bgm.json"), "bgm.json");
    ASSERT_TRUE(file.isMusic);
    const Sfx::Music& music = file.music;
    const double seconds = static_cast<double>(Sfx::LoopFrames(music)) / music.sampleRate;
    // Long enough not to grate on a player who hears it for minutes.
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);

    // The file's end runs into its start exactly as the second time through
    // a twice-played sequence continues from the first: no seam, no gap.
    const std::vector<double> loop = Sfx::RenderMusicMix(music, 1, true);
    const std::vector<double> twice = Sfx::RenderMusicMix(music, 2, false);
    ASSERT_GE(twice.size(), 2 * loop.size());
    double peak = 0.0, worst = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        peak = std::max(peak, std::fabs(loop[i]));
        worst = std::max(worst, std::fabs(loop[i] - twice[loop.size() + i]));
    }
    EXPECT_GT(peak, 0.1);
    EXPECT_LT(worst, 1e-9 * peak * 1e3);
}

// Samples of a committed WAV (16-bit mono, as the synthesiser writes them)
// as fractions of full scale, from `from` seconds for `seconds` (all when 0).
std::vector<double> Samples(const std::string& name, double from = 0.0, double seconds = 0.0)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(cAssets / (name + ".wav"));
    std::vector<double> samples;
    const std::size_t first = 44 + 2 * static_cast<std::size_t>(from * 44100.0);
    const std::size_t end =
        seconds > 0.0 ? std::min(bytes.size(), first + 2 * static_cast<std::size_t>(seconds * 44100.0))
                      : bytes.size();
    for (std::size_t i = first; i + 1 < end; i += 2)
        samples.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)) / 32768.0);
    return samples;
}

struct Level
{
    double peak = 0.0;
    double rms = 0.0;
    double PeakDb() const { return 20.0 * std::log10(peak); }
    double RmsDb() const { return 20.0 * std::log10(rms); }
    double Crest() const { return peak / rms; }
};

Level Measure(const std::vector<double>& samples)
{
    Level level;
    double sum = 0.0;
    for (double s : samples)
    {
        level.peak = std::max(level.peak, std::fabs(s));
        sum += s * s;
    }
    level.rms = samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
    return level;
}

// How the sounds sit in the mix: effects with headroom and their transients
// intact (a saturated hit reads as noise, not as a punch), the music well
// under the hits, the countdown tick and the UI tap under what they
// accompany.
TEST(SfxSoundsTest, EffectsKeepHeadroomAndTheMixHasItsLevels)
{
    for (const char* name : {"hit", "boom", "gunshot", "time", "tap"})
        EXPECT_LE(Measure(Samples(name)).PeakDb(), -0.9) << name << " leaves no headroom";
    // The loud part of each impact: its first 0.3 s.
    const Level hit = Measure(Samples("hit", 0.0, 0.3));
    const Level boom = Measure(Samples("boom", 0.0, 0.3));
    for (const auto& [name, level] : {std::pair{"hit", hit}, std::pair{"boom", boom}})
    {
        EXPECT_GE(level.Crest(), 3.0) << name << " is squashed";
        EXPECT_LE(level.RmsDb(), -10.0) << name << " is too dense";
    }
    const Level music = Measure(Samples("bgm"));
    EXPECT_NEAR(hit.RmsDb() - music.RmsDb(), 12.0, 2.0);
    EXPECT_LT(Measure(Samples("time")).RmsDb(), boom.RmsDb() - 3.0);
    EXPECT_LT(Measure(Samples("tap")).RmsDb(), hit.RmsDb() - 3.0);
}

TEST(SfxSoundsTest, ParameterMistakesAreReportedNotIgnored)
{
    struct Case
    {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"layers": [{"wave": "sine", "frq": 440}]})", "unknown key \"frq\""},
        {R"({"layers": [{"wave": "organ"}]})", "unknown wave"},
        {R"({"layers": []})", "non-empty"},
        {R"({"layers": [{"resonance": 2}]})", "resonance"},
        {R"({"type": "music", "bars": 1, "instruments": {"i": {"layers": [{}]}},
             "tracks": [{"instrument": "j"}]})",
         "no instrument"},
        {R"({"type": "music", "bars": 1, "instruments": {"i": {"layers": [{}]}},
             "tracks": [{"instrument": "i", "patterns": {"a": "A2"}, "sequence": ["b"]}]})",
         "unknown pattern"},
        {R"({"type": "tune"})", "effect\" or \"music"},
        {"{", "parse"},
    };
    for (const Case& c : cases)
    {
        try
        {
            Sfx::ParseSoundFile(c.json, "case.json");
            ADD_FAILURE() << "accepted: " << c.json;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).rfind("case.json", 0), 0u) << error.what();
        }
    }
}

TEST(SfxSoundsTest, PatternsBecomeNotesHitsAndTies)
{
    Sfx::Track track;
    track.instrument = "lead";
    track.patterns = {{"a", "A4 - . C#4+E4 | x o - Bb3"}};
    track.sequence = {"a", "a"};
    const std::vector<Sfx::NoteEvent> events = Sfx::ParseTrack(track, 16);
    ASSERT_EQ(events.size(), 10u);
    EXPECT_EQ(events[0].midiNotes, std::vector<int>{69});
    EXPECT_EQ(events[0].lengthSteps, 2);
    EXPECT_EQ(events[1].step, 3);
    EXPECT_EQ(events[1].midiNotes, (std::vector<int>{61, 64}));
    EXPECT_TRUE(events[2].midiNotes.empty());
    EXPECT_DOUBLE_EQ(events[3].velocity, 0.55);
    EXPECT_EQ(events[3].lengthSteps, 2);
    EXPECT_EQ(events[4].midiNotes, std::vector<int>{58});
    EXPECT_EQ(events[4].step, 7);
    EXPECT_EQ(events[5].step, 8);

    EXPECT_THROW(Sfx::ParseTrack(track, 14), std::runtime_error);
    for (const char* bad : {"H2", "A", "C#", "Ax"})
        EXPECT_THROW(Sfx::MidiFromName(bad), std::runtime_error) << bad;
}

} // namespace
