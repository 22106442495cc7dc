/*
 * Runs the audio service's playback rules against two outputs, silence and OpenAL's loopback
 * device. Time in both moves only through Update, so the tests step whole frames, never sleep, and
 * measure how long a sound lasts by counting steps. The fixture builds a fresh service for each
 * test and collects reported failures in a list, which lets a test tell a refused call from one
 * that quietly does nothing. One test talks to a backend directly, to see what it does with values
 * the service would have stopped.
 */
#include "engine/audio/AudioService.h"

#include "engine/audio/detail/IAudioBackend.h"
#include "engine/core/Assert.h"

#include "AudioTestSignals.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using Engine::AudioService;
using Engine::AudioSourceId;
using Engine::EAudioOutput;

// The step the helpers pass to Update, about 0.0167 s.
constexpr float cFrame = 1.0f / 60.0f;

// The outputs whose clock is the Update delta, so that the same expectations
// hold on both: the silent one (no OpenAL) and OpenAL's loopback device.
class AudioServiceTest : public ::testing::TestWithParam<EAudioOutput>
{
protected:
    void SetUp() override
    {
        Engine::SetFailureHandler([this](const std::string& message) { mFailures.push_back(message); });
        Engine::AudioSettings settings;
        // Small enough for a short burst to go over it in the one-shot test.
        settings.maxOneShots = 3;
        auto backend = GetParam() == EAudioOutput::Silent
                           ? Engine::Detail::CreateSilentBackend()
                           : Engine::Detail::CreateOpenAlBackend(Engine::Detail::EOpenAlMode::Loopback, {});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // mAudio without checking it.
        ASSERT_NE(backend, nullptr);
        mAudio = std::make_unique<AudioService>(settings, std::move(backend));
        ASSERT_EQ(mAudio->Output(), GetParam());
    }
    // The failure handler captures this fixture, so it has to be removed before the fixture is
    // destroyed.
    void TearDown() override { Engine::ResetFailureHandler(); }

    // Loopback renders in blocks: allow it a few frames either way.
    double Tolerance() const { return GetParam() == EAudioOutput::Silent ? cFrame + 1e-6 : 4 * cFrame; }

    void Advance(double seconds)
    {
        // The 1e-9 keeps rounding in the running sum from adding a frame: 0.2 s gives 12 updates.
        // A time between two frames is rounded up.
        for (double t = 0.0; t < seconds - 1e-9; t += cFrame)
            mAudio->Update(cFrame);
    }

    // Seconds until the source stops, up to `limit`.
    double RunUntilStopped(AudioSourceId source, double limit = 5.0)
    {
        double elapsed = 0.0;
        // Gives 0 for a source that is not playing, paused ones included, and about `limit` for
        // one that never ends, so a sound that hangs fails the caller's comparison and does not
        // block the run.
        while (mAudio->IsPlaying(source) && elapsed < limit)
        {
            mAudio->Update(cFrame);
            elapsed += cFrame;
        }
        return elapsed;
    }

    AudioSourceId SourceWithTone(double seconds)
    {
        AudioSourceId source = mAudio->CreateSource();
        mAudio->SetClip(source, AudioTestSignals::MakeToneClip(440.0, seconds));
        return source;
    }

    std::unique_ptr<AudioService> mAudio;
    std::vector<std::string> mFailures;
};

TEST_P(AudioServiceTest, SourceHandlesAreGenerational)
{
    AudioSourceId a = mAudio->CreateSource();
    EXPECT_TRUE(mAudio->IsValid(a));
    EXPECT_EQ(mAudio->SourceCount(), 1u);
    mAudio->DestroySource(a);
    EXPECT_FALSE(mAudio->IsValid(a));
    EXPECT_EQ(mAudio->SourceCount(), 0u);

    AudioSourceId b = mAudio->CreateSource();
    // The slot is reused, so the generation is the only thing that tells the old handle from the
    // new one.
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(b.generation, a.generation);
    EXPECT_TRUE(mAudio->IsValid(b));
    EXPECT_FALSE(mAudio->IsValid(AudioSourceId{}));

    // A stale handle is reported and does not touch the new source.
    mAudio->SetVolume(a, 0.25f);
    mAudio->Play(a);
    // One report each for SetVolume and Play. The volume of b, which now owns the slot, is still
    // the default.
    EXPECT_EQ(mFailures.size(), 2u);
    EXPECT_FLOAT_EQ(mAudio->Volume(b), 1.0f);
}

TEST_P(AudioServiceTest, DefaultsAndClamping)
{
    AudioSourceId source = mAudio->CreateSource();
    EXPECT_EQ(mAudio->Clip(source), nullptr);
    EXPECT_FLOAT_EQ(mAudio->Volume(source), 1.0f);
    EXPECT_FLOAT_EQ(mAudio->Pitch(source), 1.0f);
    EXPECT_FALSE(mAudio->Loop(source));
    EXPECT_FALSE(mAudio->IsPlaying(source));

    mAudio->SetVolume(source, 2.0f);
    EXPECT_FLOAT_EQ(mAudio->Volume(source), 1.0f);
    mAudio->SetVolume(source, -1.0f);
    EXPECT_FLOAT_EQ(mAudio->Volume(source), 0.0f);
    mAudio->SetPitch(source, 0.0f);
    // A clip lasts its length divided by the pitch, so a pitch of 0 would never end; it is raised
    // to the minimum.
    EXPECT_FLOAT_EQ(mAudio->Pitch(source), AudioService::cMinPitch);
    mAudio->SetPitch(source, 100.0f);
    EXPECT_FLOAT_EQ(mAudio->Pitch(source), AudioService::cMaxPitch);

    // No clip: nothing to play.
    mAudio->Play(source);
    EXPECT_FALSE(mAudio->IsPlaying(source));
    // Clamping and playing without a clip are ordinary use and report nothing, unlike the
    // non-finite values in the next test.
    EXPECT_TRUE(mFailures.empty());
}

TEST_P(AudioServiceTest, NonFiniteVolumeAndPitchAreRefused)
{
    TestSupport::LogCapture log;
    AudioSourceId source = SourceWithTone(0.5);
    mAudio->SetVolume(source, 0.5f);
    mAudio->SetPitch(source, 2.0f);
    // A finite value out of range is clamped, but these are refused: infinity leaves the volume at
    // 0.5 and does not turn it into 1. NaN compares false with everything, so a range check alone
    // can miss it.
    for (float bad : {std::nanf(""), INFINITY, -INFINITY})
    {
        mAudio->SetVolume(source, bad);
        mAudio->SetPitch(source, bad);
        EXPECT_FLOAT_EQ(mAudio->Volume(source), 0.5f) << bad;
        EXPECT_FLOAT_EQ(mAudio->Pitch(source), 2.0f) << bad;
    }
    EXPECT_FALSE(mFailures.empty());

    // The output kept the last good pitch: the clip plays its half length.
    mAudio->Play(source);
    EXPECT_NEAR(RunUntilStopped(source), 0.25, Tolerance());

    // A one-shot at no volume at all is not played at full volume.
    const auto clip = AudioTestSignals::MakeToneClip(440.0, 0.1);
    // Cleared so that the count below covers just the two refused one-shots.
    mFailures.clear();
    EXPECT_FALSE(mAudio->PlayOneShot(clip, std::nanf(""), 1.0f));
    EXPECT_FALSE(mAudio->PlayOneShot(clip, 1.0f, std::nanf("")));
    EXPECT_EQ(mFailures.size(), 2u);
    EXPECT_TRUE(mAudio->PlayOneShot(clip, 1.0f, 1.0f));

    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("failed"), std::string::npos) << line.text;
}

TEST_P(AudioServiceTest, NonFinitePlacementsAreRefused)
{
    TestSupport::LogCapture log;
    // The single-value constructor fills all three components.
    const glm::vec3 nan(std::nanf(""));
    AudioSourceId source = SourceWithTone(0.2);
    mAudio->SetPosition(source, {1, 2, 3});
    mAudio->SetPosition(source, nan);
    Engine::AudioListener listener;
    listener.position = {0, 0, 5};
    mAudio->SetListener(listener);
    Engine::AudioListener broken = listener;
    broken.position = nan;
    broken.gain = std::nanf("");
    mAudio->SetListener(broken);
    broken = listener;
    broken.forward = glm::vec3(INFINITY, 0, 0);
    mAudio->SetListener(broken);
    // One report per refused call, not per bad field: the position, the listener with both
    // position and gain broken, and the listener with an infinite forward.
    EXPECT_EQ(mFailures.size(), 3u);
    mAudio->Play(source);
    EXPECT_NEAR(RunUntilStopped(source), 0.2, Tolerance());
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("failed"), std::string::npos) << line.text;
}

// The backends are handed only checked values, but a value that slips
// through must not end the sound, and OpenAL's refusal is reported against
// the call that caused it, not the next one that looks.
TEST_P(AudioServiceTest, BackendsKeepTheirLastGoodValueAndReportAtTheCall)
{
    // A second backend, driven without the service, so its checks do not stand in the way.
    auto backend = GetParam() == EAudioOutput::Silent
                       ? Engine::Detail::CreateSilentBackend()
                       : Engine::Detail::CreateOpenAlBackend(Engine::Detail::EOpenAlMode::Loopback, {});
    ASSERT_NE(backend, nullptr);
    const std::uint32_t voice = backend->CreateVoice();
    // Voice 0 means that none could be created.
    ASSERT_NE(voice, 0u);
    backend->SetClip(voice, AudioTestSignals::MakeToneClip(440.0, 0.5));
    backend->SetGain(voice, std::nanf(""));
    backend->SetPitch(voice, std::nanf(""));
    backend->Play(voice);
    // Lets one frame pass, so the state is read after the bad gain and pitch could have taken
    // effect.
    backend->Update(cFrame);
    EXPECT_EQ(backend->State(voice), Engine::Detail::EVoiceState::Playing);

    if (GetParam() == EAudioOutput::Loopback)
    {
        // Capture starts here, so nothing logged by the NaN calls above is counted. The silent
        // output has no OpenAL to refuse anything, hence the condition.
        TestSupport::LogCapture log;
        backend->SetGain(voice, -1.0f); // OpenAL refuses a negative gain
        // OpenAL holds an error until it is read. If SetGain did not read it, this call would find
        // it and be blamed; exactly one line, naming the gain, shows that it was not.
        backend->Stop(voice);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find("gain"), std::string::npos) << log.Lines()[0].text;
    }
}

TEST_P(AudioServiceTest, PlaysForTheClipLengthDividedByPitch)
{
    for (float pitch : {1.0f, 2.0f, 0.5f})
    {
        AudioSourceId source = SourceWithTone(0.5);
        mAudio->SetPitch(source, pitch);
        mAudio->Play(source);
        EXPECT_TRUE(mAudio->IsPlaying(source));
        // Expected times are 0.5 s, 0.25 s and 1 s for the pitches 1, 2 and 0.5.
        EXPECT_NEAR(RunUntilStopped(source), 0.5 / pitch, Tolerance()) << "pitch " << pitch;
        EXPECT_FALSE(mAudio->IsPlaying(source));
    }
}

TEST_P(AudioServiceTest, LoopingPlaysUntilStoppedAndPlayRestarts)
{
    AudioSourceId source = SourceWithTone(0.2);
    mAudio->SetLoop(source, true);
    mAudio->Play(source);
    // Long enough for five passes of the 0.2 s clip.
    Advance(1.0);
    EXPECT_TRUE(mAudio->IsPlaying(source));
    mAudio->Stop(source);
    EXPECT_FALSE(mAudio->IsPlaying(source));

    mAudio->SetLoop(source, false);
    mAudio->Play(source);
    Advance(0.1);
    mAudio->Play(source);
    // Play was called again after 0.1 s. Had it carried on, 0.1 s would be left, and that is
    // outside the tolerance of either output; a restart gives the full 0.2 s.
    EXPECT_NEAR(RunUntilStopped(source), 0.2, Tolerance());
}

TEST_P(AudioServiceTest, PauseKeepsThePositionAndResumeContinues)
{
    AudioSourceId source = SourceWithTone(0.5);
    mAudio->Resume(source); // not paused: nothing
    EXPECT_FALSE(mAudio->IsPlaying(source));

    mAudio->Play(source);
    Advance(0.2);
    mAudio->Pause(source);
    EXPECT_FALSE(mAudio->IsPlaying(source));
    EXPECT_TRUE(mAudio->IsPaused(source));
    // Twice the length of the clip, so a position that kept moving would have run off the end.
    Advance(1.0);
    EXPECT_TRUE(mAudio->IsPaused(source));

    mAudio->Resume(source);
    EXPECT_TRUE(mAudio->IsPlaying(source));
    // 0.5 s less the 0.2 s played before the pause; the paused second does not count.
    EXPECT_NEAR(RunUntilStopped(source), 0.3, Tolerance());
}

TEST_P(AudioServiceTest, ChangingTheClipStopsTheSource)
{
    AudioSourceId source = SourceWithTone(0.5);
    mAudio->Play(source);
    // The new clip has the same length and the source was playing, so only the change of clip can
    // have stopped it.
    mAudio->SetClip(source, AudioTestSignals::MakeToneClip(880.0, 0.5));
    EXPECT_FALSE(mAudio->IsPlaying(source));
    mAudio->SetClip(source, nullptr);
    mAudio->Play(source);
    EXPECT_FALSE(mAudio->IsPlaying(source));
}

TEST_P(AudioServiceTest, PauseAllResumesOnlyWhatItPaused)
{
    AudioSourceId playing = SourceWithTone(0.5);
    AudioSourceId pausedByGame = SourceWithTone(0.5);
    AudioSourceId idle = SourceWithTone(0.5);
    mAudio->Play(playing);
    mAudio->Play(pausedByGame);
    mAudio->Pause(pausedByGame);
    ASSERT_TRUE(mAudio->PlayOneShot(AudioTestSignals::MakeToneClip(440.0, 0.5)));

    mAudio->PauseAll();
    // The repeat finds everything paused already. It must not lose track of what the first call
    // paused, nor add the source the game paused itself; a single ResumeAll then undoes both
    // calls.
    mAudio->PauseAll();
    EXPECT_TRUE(mAudio->IsAllPaused());
    EXPECT_TRUE(mAudio->IsPaused(playing));
    Advance(1.0);
    // A paused one-shot keeps its voice.
    EXPECT_EQ(mAudio->ActiveOneShotCount(), 1u);

    mAudio->ResumeAll();
    EXPECT_FALSE(mAudio->IsAllPaused());
    EXPECT_TRUE(mAudio->IsPlaying(playing));
    EXPECT_TRUE(mAudio->IsPaused(pausedByGame));
    EXPECT_FALSE(mAudio->IsPlaying(idle));
    // No update ran between Play and PauseAll, so the whole clip is still to come. The one-shot
    // has the same length and resumes at the same moment, so it is gone as well by the end.
    EXPECT_NEAR(RunUntilStopped(playing), 0.5, Tolerance());
    EXPECT_EQ(mAudio->ActiveOneShotCount(), 0u);
}

TEST_P(AudioServiceTest, OneShotsAreReclaimedAndTheOldestIsCut)
{
    EXPECT_FALSE(mAudio->PlayOneShot(nullptr));
    Engine::AudioClipPtr clip = AudioTestSignals::MakeToneClip(440.0, 0.3);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(mAudio->PlayOneShot(clip, 0.5f));
    // With room for three, the fourth and fifth calls cut the first and second sounds and still
    // return true.
    EXPECT_EQ(mAudio->ActiveOneShotCount(), 3u); // maxOneShots
    Advance(0.15);
    EXPECT_EQ(mAudio->ActiveOneShotCount(), 3u);
    // Brings the total to 0.45 s, past the 0.3 s clip by more than loopback's tolerance.
    Advance(0.3);
    EXPECT_EQ(mAudio->ActiveOneShotCount(), 0u);
    // Voices are reused, not leaked: another burst still plays.
    EXPECT_TRUE(mAudio->PlayOneShot(clip, 1.0f, 2.0f));
    EXPECT_EQ(mAudio->ActiveOneShotCount(), 1u);
}

TEST_P(AudioServiceTest, LoadsClipsByResourceName)
{
    AudioTestSignals::ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "Audio");
    AudioTestSignals::WriteTone(dir.Path() / "Audio/time.wav", AudioTestSignals::EFileKind::Wav, 880.0, 0.25);
    Engine::AudioSettings settings;
    settings.assetRoot = dir.Path().string();
    // Needs its own service because the fixture's has no asset root set. Finding clips does not
    // depend on the output, so the silent one serves for both parameters.
    AudioService audio(settings, Engine::Detail::CreateSilentBackend());

    Engine::AudioClipPtr clip = audio.LoadClip("Audio/time");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(audio.LoadClip("Audio/time"), clip);
    EXPECT_EQ(audio.LoadClip("Audio/nothing"), nullptr);
    // Two names were looked up, one found and one missing; the repeated load came from the cache.
    EXPECT_EQ(audio.Clips().LoadCount(), 2u);
}

// Runs each TEST_P above once per output, under names such as
// Outputs/AudioServiceTest.DefaultsAndClamping/Silent.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioServiceTest,
                         ::testing::Values(EAudioOutput::Silent, EAudioOutput::Loopback),
                         [](const auto& info)
                         {
                             // Anything that is not silent is named Loopback. GoogleTest wants
                             // unique names, so a third output in the list needs a case of its own
                             // here.
                             return std::string(Engine::ToString(info.param)) == "silent"
                                        ? std::string("Silent")
                                        : std::string("Loopback");
                         });

} // namespace
