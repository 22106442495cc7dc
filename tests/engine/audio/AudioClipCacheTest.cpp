/*
 * Exercises the clip cache from name to decoded sound: a resource name is checked, turned into
 * candidate paths under the root, and the file found is decoded once and kept. Failed lookups are
 * kept as well, so a name gives the same answer for the life of the cache. The tests write short
 * tones into a scratch directory and, in one case, pass in their own decoder to see which files
 * really get decoded.
 */
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioFile.h"

#include "AudioTestSignals.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

namespace
{

using AudioTestSignals::EFileKind;
using AudioTestSignals::ScratchDir;
using Engine::AudioClipCache;

TEST(AudioClipCacheTest, RefusesNamesThatCouldLeaveTheRoot)
{
    // Refused are the empty name, absolute paths, drive prefixes, backslashes, empty components (a
    // doubled or trailing slash) and any "..". A leading "./" stays under the root and is
    // accepted.
    struct Case
    {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"Audio/hit", true},    {"Audio/sub/hit.ogg", true},   {"hit", true},     {"", false},
        {"/etc/passwd", false}, {"Audio/../../secret", false}, {"..", false},     {"Audio\\hit", false},
        {"Audio//hit", false},  {"Audio/hit/", false},         {"C:/hit", false}, {"./Audio/hit", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AudioClipCache::IsSafeResourceName(c.name), c.safe) << c.name;
}

TEST(AudioClipCacheTest, LooksForWavThenOggUnlessTheNameHasAnExtension)
{
    AudioClipCache cache("root");
    // The order matters: with both files present, the first candidate is the .wav.
    EXPECT_EQ(cache.Candidates("Audio/hit"),
              (std::vector<std::filesystem::path>{"root/Audio/hit.wav", "root/Audio/hit.ogg"}));
    EXPECT_EQ(cache.Candidates("Audio/hit.ogg"), (std::vector<std::filesystem::path>{"root/Audio/hit.ogg"}));
    // A refused name yields no path at all, so there is nothing to open.
    EXPECT_TRUE(cache.Candidates("../hit").empty());
}

TEST(AudioClipCacheTest, LoadsEachNameOnceAndRemembersMisses)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "Audio");
    AudioTestSignals::WriteTone(dir.Path() / "Audio/hit.wav", EFileKind::Wav, 440.0, 0.1);

    std::vector<std::string> decoded;
    AudioClipCache cache(dir.Path(),
                         [&](const std::filesystem::path& path, std::string name)
                         {
                             // Records the decoder's calls, which are fewer than the lookups: a
                             // name without a file never gets this far.
                             decoded.push_back(path.filename().string());
                             return Engine::DecodeAudioFile(path, std::move(name));
                         });

    Engine::AudioClipPtr first = cache.Get("Audio/hit");
    ASSERT_NE(first, nullptr);
    // Compares pointers, so both callers must share one clip object.
    EXPECT_EQ(cache.Get("Audio/hit"), first);

    EXPECT_EQ(cache.Get("Audio/missing"), nullptr);
    EXPECT_EQ(cache.Get("Audio/missing"), nullptr);
    EXPECT_TRUE(cache.Contains("Audio/missing"));
    // A file that appears later is not picked up: a miss is final for the run.
    AudioTestSignals::WriteTone(dir.Path() / "Audio/missing.wav", EFileKind::Wav, 440.0, 0.1);
    EXPECT_EQ(cache.Get("Audio/missing"), nullptr);

    EXPECT_EQ(cache.Get("../Audio/hit"), nullptr);
    // Three distinct names were asked for: the hit, the miss and the refused one. Repeats add
    // nothing, and the refused name counts although it never reaches the decoder.
    EXPECT_EQ(cache.LoadCount(), 3u);
    EXPECT_EQ(decoded, (std::vector<std::string>{"hit.wav"}));
}

TEST(AudioClipCacheTest, DecodesWavAndOggVorbis)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "Audio");
    AudioTestSignals::WriteTone(dir.Path() / "Audio/a.wav", EFileKind::Wav, 440.0, 0.25, 22050);
    AudioTestSignals::WriteTone(dir.Path() / "Audio/b.ogg", EFileKind::OggVorbis, 440.0, 0.25, 44100);
    AudioClipCache cache(dir.Path());

    Engine::AudioClipPtr wav = cache.Get("Audio/a");
    ASSERT_NE(wav, nullptr);
    EXPECT_EQ(wav->Name(), "Audio/a");
    EXPECT_EQ(wav->SampleRate(), 22050);
    EXPECT_EQ(wav->Channels(), 1);
    // 0.25 s at 22050 Hz is 5512.5 frames, so the length cannot be exact. Half a frame is about
    // 0.00002 s, well inside the tolerance.
    EXPECT_NEAR(wav->DurationSeconds(), 0.25, 1e-3);

    Engine::AudioClipPtr ogg = cache.Get("Audio/b");
    ASSERT_NE(ogg, nullptr);
    EXPECT_EQ(ogg->SampleRate(), 44100);
    EXPECT_NEAR(ogg->DurationSeconds(), 0.25, 5e-3);
    const std::vector<float> samples = AudioTestSignals::FirstChannel(*ogg);
    // Vorbis is lossy, so the samples cannot be compared one by one; the pitch of the tone is
    // measured instead.
    EXPECT_NEAR(AudioTestSignals::EstimateFrequency(samples, {0, samples.size()}, 44100), 440.0, 2.0);
}

TEST(AudioClipCacheTest, AFileThatIsNotAudioIsAMiss)
{
    ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "Audio");
    {
        // The inner scope closes the stream, so the text is written out before the cache opens the
        // file.
        std::ofstream junk(dir.Path() / "Audio/junk.wav");
        junk << "not a wave file";
    }
    AudioClipCache cache(dir.Path());
    EXPECT_EQ(cache.Get("Audio/junk"), nullptr);
}

} // namespace
