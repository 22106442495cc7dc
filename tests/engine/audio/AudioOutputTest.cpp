/*
 * Covers how an audio output is chosen and what happens when the wanted one cannot be had.
 * Attempts are tried in order until one opens, and the list for each request ends in the silent
 * output, so the service can still run without a device. Later tests build whole services and play
 * a short clip through them. Which OpenAL output they get depends on whether an earlier test in
 * the same process has already fixed the OpenAL configuration, so those checks allow for both
 * cases.
 */
#include "engine/audio/AudioService.h"

#include "engine/audio/detail/AudioOutputChain.h"
#include "engine/audio/detail/IAudioBackend.h"

#include "AudioTestSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Engine::AudioService;
using Engine::AudioSettings;
using Engine::AudioSourceId;
using Engine::EAudioDeviceRequest;
using Engine::EAudioOutput;
using Engine::Detail::AudioOutputAttempt;

// Plays a short clip through `audio`, updating like the game loop does, and
// returns whether it started and then ended within `limit` of wall time.
bool PlaysAndEnds(AudioService& audio, double clipSeconds, double limit = 3.0)
{
    AudioSourceId source = audio.CreateSource();
    audio.SetClip(source, AudioTestSignals::MakeToneClip(440.0, clipSeconds));
    audio.Play(source);
    // Play takes effect at once, so a source that is not playing here never started.
    if (!audio.IsPlaying(source))
        return false;
    const auto start = std::chrono::steady_clock::now();
    while (audio.IsPlaying(source))
    {
        // Sleeping 10 ms and passing 0.01 s moves both clocks alike, so the clip ends whether the
        // output follows real time or the Update deltas.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        audio.Update(0.01f);
        // Bounds the wait, so an output that never finishes gives a failed test and not a hang.
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(limit))
            return false;
    }
    audio.DestroySource(source);
    return true;
}

TEST(AudioOutputTest, TheFirstAttemptThatOpensWins)
{
    std::vector<std::string> tried;
    auto failing = [&](std::string name)
    {
        // The name is captured by value because the lambda is called after this helper has
        // returned; the list is shared by reference so that the attempts add to one record.
        return AudioOutputAttempt{name,
                                  [&tried, name]() -> std::unique_ptr<Engine::Detail::IAudioBackend>
                                  {
                                      tried.push_back(name);
                                      return nullptr;
                                  }};
    };
    std::vector<AudioOutputAttempt> attempts = {failing("device"),
                                                failing("null"),
                                                {"silent",
                                                 [&]
                                                 {
                                                     tried.push_back("silent");
                                                     return Engine::Detail::CreateSilentBackend();
                                                 }},
                                                failing("never")};
    auto backend = Engine::Detail::OpenFirstAudioOutput(attempts);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Output(), EAudioOutput::Silent);
    // "never" is missing from the list: nothing after the first success is tried.
    EXPECT_EQ(tried, (std::vector<std::string>{"device", "null", "silent"}));

    // Index 2 is the silent attempt; the three that remain all return null.
    attempts.erase(attempts.begin() + 2);
    EXPECT_EQ(Engine::Detail::OpenFirstAudioOutput(attempts), nullptr);
}

TEST(AudioOutputTest, EveryRequestEndsInSilenceAtWorst)
{
    for (EAudioDeviceRequest request :
         {EAudioDeviceRequest::Default, EAudioDeviceRequest::Null, EAudioDeviceRequest::Silent})
    {
        AudioSettings settings;
        settings.request = request;
        const auto attempts = Engine::Detail::AudioOutputAttemptsFor(settings);
        ASSERT_FALSE(attempts.empty());
        // Opens just the last attempt, so the check needs no sound hardware.
        auto last = attempts.back().open();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->Output(), EAudioOutput::Silent);
    }
}

TEST(AudioOutputTest, WithNoBackendAtAllTheServiceRunsSilent)
{
    // The null pointer stands for a backend that could not be opened; the service must replace it
    // with the silent one.
    AudioService audio(AudioSettings{}, nullptr);
    EXPECT_EQ(audio.Output(), EAudioOutput::Silent);
    AudioSourceId source = audio.CreateSource();
    audio.SetClip(source, AudioTestSignals::MakeToneClip(440.0, 0.1));
    audio.Play(source);
    EXPECT_TRUE(audio.IsPlaying(source));
    // One delta of 0.2 s passes the end of the 0.1 s clip without any sleeping, as the silent
    // output counts the time it is given.
    audio.Update(0.2f);
    EXPECT_FALSE(audio.IsPlaying(source));
}

TEST(AudioOutputTest, SilentRequestLeavesOpenAlAlone)
{
    // Compared with its earlier value and not with false, since another test may already have
    // fixed the configuration in this process.
    const bool fixedBefore = Engine::Detail::OpenAlConfigurationIsFixed();
    AudioSettings settings;
    settings.request = EAudioDeviceRequest::Silent;
    AudioService audio(settings);
    EXPECT_EQ(audio.Output(), EAudioOutput::Silent);
    EXPECT_EQ(Engine::Detail::OpenAlConfigurationIsFixed(), fixedBefore);
}

TEST(AudioOutputTest, AnUnopenableDeviceFallsBackAndTheGameStillPlays)
{
    AudioSettings settings;
    settings.deviceName = "vaultline: no such device";
    AudioService audio(settings);
    // In a fresh process the retry gets OpenAL Soft's null backend; once a
    // backend is fixed for the process, the loopback device stands in.
    EXPECT_NE(audio.Output(), EAudioOutput::Silent) << audio.OutputName();
    EXPECT_TRUE(PlaysAndEnds(audio, 0.1));
}

TEST(AudioOutputTest, NullRequestPlaysToNowhereInRealTime)
{
    // Has to be read before the service is built, because opening an OpenAL output can change the
    // answer.
    const bool fresh = !Engine::Detail::OpenAlConfigurationIsFixed();
    AudioSettings settings;
    settings.request = EAudioDeviceRequest::Null;
    AudioService audio(settings);
    // The null device is certain only if this test is the first to configure OpenAL; otherwise a
    // different output may be in use and still has to play.
    if (fresh)
    {
        EXPECT_EQ(audio.Output(), EAudioOutput::NullDevice) << audio.OutputName();
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(PlaysAndEnds(audio, 0.2));
    if (audio.Output() == EAudioOutput::NullDevice)
    {
        // A null device that dropped the sound at once would finish far too early. The bound is
        // 0.15 s for a 0.2 s clip, which leaves room for coarse timing.
        EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.15);
    }
}

} // namespace
