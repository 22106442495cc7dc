#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioService.h"

#include "engine/audio/detail/IAudioBackend.h"

#include "AudioTestSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

// These tests listen to what OpenAL Soft would send to the speakers, through
// its wave-file writer. OpenAL reads its configuration once per process, so
// each test needs a process of its own (ctest gives every test one).
namespace
{

using AudioTestSignals::EFileKind;
using AudioTestSignals::Segment;
using Engine::AudioService;
using Engine::AudioSourceId;

constexpr float cLoud = 0.02f;

class AudioWaveCaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (Engine::Detail::OpenAlConfigurationIsFixed())
            GTEST_SKIP() << "OpenAL is already configured in this process; run this test on its own";
        std::filesystem::create_directories(mDir.Path() / "Audio");
        mCapture = mDir.Path() / "capture.wav";
        const auto conf = mDir.Path() / "alsoft.conf";
        std::ofstream(conf) << "drivers=wave\n[wave]\nfile=" << mCapture.string() << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");
        Engine::AudioSettings settings;
        settings.assetRoot = mDir.Path().string();
        mAudio = std::make_unique<AudioService>(settings);
        ASSERT_EQ(mAudio->Output(), Engine::EAudioOutput::Device) << mAudio->OutputName();
    }

    // Runs the game loop until the source has stopped.
    void WaitUntilStopped(AudioSourceId source)
    {
        const auto start = std::chrono::steady_clock::now();
        while (mAudio->IsPlaying(source) &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
            Sleep(0.005);
    }

    void Sleep(double seconds)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        mAudio->Update(static_cast<float>(seconds));
    }

    // Closes the device (which finishes the file) and reads the capture.
    std::vector<float> Capture(int& sampleRate)
    {
        mAudio.reset();
        Engine::AudioClipPtr capture = Engine::DecodeAudioFile(mCapture, "capture");
        EXPECT_NE(capture, nullptr);
        if (!capture)
            return {};
        sampleRate = capture->SampleRate();
        return AudioTestSignals::FirstChannel(*capture);
    }

    AudioTestSignals::ScratchDir mDir;
    std::filesystem::path mCapture;
    std::unique_ptr<AudioService> mAudio;
};

TEST_F(AudioWaveCaptureTest, ClipsComeOutWithTheirLengthAndPitch)
{
    struct Case
    {
        const char* name;
        EFileKind kind;
        double frequency;
        double seconds;
        float pitch;
    };
    const Case cases[] = {
        {"Audio/a", EFileKind::Wav, 440.0, 0.5, 1.0f},
        {"Audio/b", EFileKind::OggVorbis, 440.0, 0.5, 1.5f},
        {"Audio/c", EFileKind::Wav, 660.0, 0.3, 0.5f},
    };
    AudioSourceId source = mAudio->CreateSource();
    for (const Case& c : cases)
    {
        const char* extension = c.kind == EFileKind::Wav ? ".wav" : ".ogg";
        AudioTestSignals::WriteTone(mDir.Path() / (std::string(c.name) + extension), c.kind, c.frequency,
                                    c.seconds);
        mAudio->SetClip(source, mAudio->LoadClip(c.name));
        ASSERT_NE(mAudio->Clip(source), nullptr) << c.name;
        mAudio->SetPitch(source, c.pitch);
        mAudio->Play(source);
        WaitUntilStopped(source);
        Sleep(0.15); // a gap that separates the tones in the capture
    }

    int rate = 0;
    const std::vector<float> samples = Capture(rate);
    const std::vector<Segment> segments =
        AudioTestSignals::FindSegments(samples, cLoud, static_cast<std::size_t>(0.05 * rate));
    ASSERT_EQ(segments.size(), std::size(cases));
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        const Case& c = cases[i];
        const double seconds = static_cast<double>(segments[i].end - segments[i].begin) / rate;
        // The fade-in and fade-out ramps fall partly under the threshold.
        EXPECT_NEAR(seconds, c.seconds / c.pitch, 0.012) << c.name;
        EXPECT_NEAR(AudioTestSignals::EstimateFrequency(samples, segments[i], rate), c.frequency * c.pitch,
                    c.frequency * c.pitch * 0.005)
            << c.name;
    }
}

TEST_F(AudioWaveCaptureTest, PauseStopsTheOutputAndResumeContinues)
{
    AudioSourceId source = mAudio->CreateSource();
    mAudio->SetClip(source, AudioTestSignals::MakeToneClip(440.0, 0.8));
    mAudio->Play(source);
    Sleep(0.3);
    mAudio->PauseAll();
    EXPECT_FALSE(mAudio->IsPlaying(source));
    const auto pausedAt = std::chrono::steady_clock::now();
    Sleep(0.5);
    const double pausedFor =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - pausedAt).count();
    mAudio->ResumeAll();
    EXPECT_TRUE(mAudio->IsPlaying(source));
    WaitUntilStopped(source);

    int rate = 0;
    const std::vector<float> samples = Capture(rate);
    const std::vector<Segment> segments =
        AudioTestSignals::FindSegments(samples, cLoud, static_cast<std::size_t>(0.05 * rate));
    ASSERT_EQ(segments.size(), 2u);
    const double gap = static_cast<double>(segments[1].begin - segments[0].end) / rate;
    const double heard =
        static_cast<double>(segments[0].end - segments[0].begin + segments[1].end - segments[1].begin) / rate;
    // The mixer works in blocks of ~20 ms, so the gap is as long as the pause
    // give or take a block or two; not a sample of the clip is lost or added.
    EXPECT_NEAR(gap, pausedFor, 0.06);
    EXPECT_NEAR(heard, 0.8, 0.015);
}

} // namespace
