/*
 * Checks how audio source components follow their game object, their settings and the audio
 * service, with the real service running over a silent output. The fixture writes one 0.1 s tone
 * into a scratch asset folder; the tests load it by name, start it and run a known number of
 * frames before asking what still plays. Whether a sound has ended can therefore be worked out by
 * hand, as frames / 60 against clip length / pitch.
 */
#include "engine/audio/AudioSource.h"

#include "engine/app/Runtime.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/detail/IAudioBackend.h"
#include "engine/scene/GameObject.h"

#include "AudioTestSignals.h"
#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Engine::AudioSource;

// The runtime with the silent output as its audio stage: sources keep time
// frame by frame (1/60 s each), deterministically.
class AudioSourceTest : public ::testing::Test
{
protected:
    AudioSourceTest()
    {
        // The tone goes under the folder that becomes assetRoot, which is why the tests ask for
        // "Audio/hit": relative to the root and without the extension.
        std::filesystem::create_directories(dir.Path() / "Audio");
        AudioTestSignals::WriteTone(dir.Path() / "Audio/hit.wav", AudioTestSignals::EFileKind::Wav, 440.0,
                                    0.1);
        Engine::AudioSettings settings;
        settings.assetRoot = dir.Path().string();
        audio = std::make_unique<Engine::AudioService>(settings, Engine::Detail::CreateSilentBackend());
        runtime.GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        runtime.SetAudio(audio.get());
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(1.0f / 60.0f);
    }

    // Members are destroyed in reverse order, so the runtime and its sources go before the service
    // they use, and the scratch folder goes last.
    AudioTestSignals::ScratchDir dir;
    std::unique_ptr<Engine::AudioService> audio;
    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
};

TEST_F(AudioSourceTest, APoolOfSourcesOnOneObjectPlaysOverlappingSounds)
{
    Engine::GameObject& manager = world.CreateObject("AudioManager");
    const Engine::AudioClipPtr hit = audio->LoadClip("Audio/hit");
    ASSERT_NE(hit, nullptr);
    std::vector<AudioSource*> pool;
    for (int i = 0; i < 2; ++i)
        pool.push_back(manager.AddComponent<AudioSource>(*audio));
    // The pool grows while the others are busy.
    const float pitches[] = {1.0f, 1.5f, 3.0f}; // 0.1 s, 0.067 s, 0.033 s
    for (int i = 0; i < 3; ++i)
    {
        // The third source joins after the first two have started, which must neither stop them
        // nor replace a component.
        if (i == 2)
            pool.push_back(manager.AddComponent<AudioSource>(*audio));
        pool[i]->SetClip(hit);
        pool[i]->SetPitch(pitches[i]);
        pool[i]->Play();
    }
    EXPECT_EQ(audio->SourceCount(), 3u);
    EXPECT_EQ(manager.GetComponents<AudioSource>().size(), 3u);
    Frames(3); // 0.05 s: only the shortest has ended
    EXPECT_TRUE(pool[0]->IsPlaying());
    EXPECT_TRUE(pool[1]->IsPlaying());
    EXPECT_FALSE(pool[2]->IsPlaying());
    // Seven frames in all are about 0.117 s, longer than the 0.1 s the clip lasts at pitch 1, so
    // the slowest source has ended too.
    Frames(4);
    for (AudioSource* source : pool)
        EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, SettingsAndTheAuthoredClipApplyOnFirstUse)
{
    Engine::GameObject& object = world.CreateObject("Music");
    AudioSource* source = object.AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clipName = "Audio/hit";
    // Volume and loop are set while no service is bound, so the component itself has to hold them
    // until a source is made.
    source->SetVolume(0.75f);
    source->SetLoop(true);
    EXPECT_EQ(audio->SourceCount(), 0u); // nothing is made before it is needed

    source->Bind(*audio);
    source->Play();
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_EQ(source->Clip()->Name(), "Audio/hit");
    EXPECT_FLOAT_EQ(source->Volume(), 0.75f);
    Frames(30); // looped: far past the clip's length
    EXPECT_TRUE(source->IsPlaying());

    source->Pause();
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, NonFiniteSettingsAreRefusedBeforeAndAfterTheSourceExists)
{
    TestSupport::FailureRecorder failures;
    Engine::GameObject& object = world.CreateObject("Engine hum");
    AudioSource* source = object.AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clipName = "Audio/hit";
    source->SetVolume(0.5f);
    source->SetPitch(1.5f);
    source->SetVolume(std::nanf("")); // not bound yet: kept on the component
    source->Bind(*audio);
    source->Play();
    source->SetPitch(std::nanf("")); // bound: the service's source too
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(failures.Saw("volume"));
    EXPECT_TRUE(failures.Saw("pitch"));

    // Cleared so that the check below cannot be met by the earlier volume and pitch messages.
    failures.messages.clear();
    source->PlayOneShot(source->Clip(), std::nanf(""));
    EXPECT_FALSE(failures.messages.empty()) << "a one-shot at NaN volume is refused, not played loud";
}

TEST_F(AudioSourceTest, PlaysOnEnableAndStopsWhenItsObjectIsDeactivated)
{
    Engine::GameObject& object = world.CreateObject("Ambience");
    // Starting inactive leaves time to set the clip name and loop before enabling the object
    // starts playback; no test line calls Play here.
    object.SetActive(false);
    AudioSource* source = object.AddComponent<AudioSource>(*audio);
    source->clipName = "Audio/hit";
    source->SetLoop(true);
    EXPECT_FALSE(source->IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheComponentFreesItsSourceAndCopiesGetTheirOwn)
{
    Engine::GameObject& object = world.CreateObject("Speaker");
    AudioSource* source = object.AddComponent<AudioSource>(*audio);
    source->playOnAwake = false;
    source->clipName = "Audio/hit";
    source->SetPitch(2.0f);
    source->Play();

    // Copied while the original plays: the copy takes over the pitch but not the playback, and has
    // to be started itself.
    Engine::GameObject* copy = world.Instantiate(object);
    ASSERT_NE(copy, nullptr);
    AudioSource* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_FLOAT_EQ(copied->Pitch(), 2.0f);
    EXPECT_FALSE(copied->IsPlaying());
    copied->Play();
    EXPECT_EQ(audio->SourceCount(), 2u);

    world.Destroy(object);
    Frames(1);
    EXPECT_EQ(audio->SourceCount(), 1u);
    // At pitch 2 the clip lasts 0.05 s, or three frames, so one frame later the copy is still
    // playing.
    EXPECT_TRUE(copied->IsPlaying());
}

TEST_F(AudioSourceTest, OutlivingTheServiceOrHavingNoneIsSafe)
{
    Engine::GameObject& object = world.CreateObject("Orphan");
    AudioSource* unbound = object.AddComponent<AudioSource>();
    unbound->clipName = "Audio/hit";
    unbound->Play();
    EXPECT_FALSE(unbound->IsPlaying());

    AudioSource* bound = object.AddComponent<AudioSource>(*audio);
    bound->SetClip(audio->LoadClip("Audio/hit"));
    bound->Play();
    // The runtime was given a raw pointer to the service, so it is detached before the service is
    // destroyed.
    runtime.SetAudio(nullptr);
    audio.reset();
    EXPECT_FALSE(bound->IsBound());
    EXPECT_FALSE(bound->IsPlaying());
    // Nothing is expected of these last calls except that they return, although the source's
    // service is gone.
    bound->Play();
    world.Destroy(object);
    Frames(1);
}

} // namespace
