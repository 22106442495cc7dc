/*
 * Drives the game's AudioManager through its public calls and checks which sources are playing,
 * looping, paused or back in the pool. Open builds a manager wired to the fixture's shared
 * preferences, audio service and runtime events, and the tests then step time by running frames,
 * since sounds end, delays run out and sources return only as frames pass. A stored sound switch
 * has to be written before Open. Requests hand back a SourceRef, which is invalid when nothing was
 * started, so many checks rest on IsValid together with the manager's counts.
 */
#include "game/Presentation/AudioManager.h"

#include "engine/app/Runtime.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/detail/IAudioBackend.h"
#include "engine/container/Container.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsTestFolder.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>

namespace
{

using DefaultNamespace::AudioManager;
using SourceRef = AudioManager::SourceRef;

// A headless runtime at 0.02 s frames with the silent audio output (its
// sounds last exactly their clip's length in frame time), the real sounds
// of the game and a fresh preferences folder.
class AudioManagerTest : public testing::Test
{
protected:
    // The fixed delta makes time a matter of counting frames, 50 to the second, however fast the
    // machine is.
    AudioManagerTest()
    {
        runtime.GetTime().SetFixedFrameDelta(0.02f);
        Engine::AudioSettings settings;
        settings.assetRoot = std::string(VL_SOURCE_DIR) + "/assets";
        audio = std::make_shared<Engine::AudioService>(settings, Engine::Detail::CreateSilentBackend());
        runtime.SetAudio(audio.get());
    }
    // Containers and objects go while the world and the audio service still exist. The runtime
    // holds a raw audio pointer and, being declared before audio, is destroyed after it, so the
    // pointer is cleared here.
    ~AudioManagerTest() override
    {
        contexts.clear();
        runtime.GetWorld().DestroyAllImmediately();
        runtime.SetAudio(nullptr);
    }

    // Makes one more manager in the same world, with a container of its own; earlier managers stay
    // alive unless the test destroys them.
    AudioManager& Open(int poolSize = 8)
    {
        // Preferences made by StoreOpenSound or an earlier Open are kept, so a test that wants the
        // file read again must reset prefs first.
        if (!prefs)
            prefs = std::make_shared<Engine::Preferences>(folder.File());
        auto context = std::make_unique<Engine::Container>(runtime.GetWorld(), "Main");
        context->BindInstance(prefs);
        context->BindInstance(audio);
        // The events belong to the runtime, so the shared pointer gets a deleter that does
        // nothing.
        context->BindInstance(
            std::shared_ptr<Engine::AppEvents>(&runtime.Events(), [](Engine::AppEvents*) {}));
        Engine::GameObject& object = runtime.GetWorld().CreateObject("Audio Manager");
        // The object stays inactive until the pool size is set and the services are injected, so
        // the manager does not become active half configured.
        object.SetActive(false);
        AudioManager& manager = *object.AddComponent<AudioManager>();
        manager.InitialPoolSize = poolSize;
        context->InjectComponent(manager);
        object.SetActive(true);
        // The fixture keeps the container alive for as long as the manager may use what it bound.
        contexts.push_back(std::move(context));
        return manager;
    }

    // Call before Open: it replaces prefs, and a manager already opened would go on holding the
    // old instance. The value is inverted, 1 meaning sound off.
    void StoreOpenSound(int value)
    {
        prefs = std::make_shared<Engine::Preferences>(folder.File());
        prefs->SetInt("opensound", value);
        ASSERT_TRUE(prefs->Save());
    }

    // Each frame advances 0.02 s from the fixed delta, so 50 frames make one second.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            runtime.RunFrame(0.0f);
    }

    // Frames until every lent source is back (at most `limit`).
    void FramesUntilAllReturned(AudioManager& manager, int limit = 2000)
    {
        // The limit of 2000 frames is 40 s of game time. Reaching it is no failure in itself, so
        // callers check the counts afterwards; a looping or paused sound would use up the whole
        // limit.
        for (int i = 0; i < limit && manager.PlayingCount() + manager.LoopingCount() > 0; ++i)
            runtime.RunFrame(0.0f);
    }

    // Reads through a new Preferences object, so it sees what was saved to the file and not what
    // prefs holds in memory; -1 means nothing is stored.
    int OnDisk() const { return Engine::Preferences(folder.File()).GetInt("opensound", -1); }

    // Members are destroyed from the bottom up: containers first, then preferences and audio, then
    // the runtime, and the folder last.
    PrefsTest::Folder folder;
    Engine::Runtime runtime;
    std::shared_ptr<Engine::AudioService> audio;
    std::shared_ptr<Engine::Preferences> prefs;
    std::vector<std::unique_ptr<Engine::Container>> contexts;
};

TEST_F(AudioManagerTest, TheSoundSwitchIsReadFromItsInvertedPreference)
{
    struct Case
    {
        const char* what;
        int stored; // -1: nothing stored
        bool open;
    };
    // The fresh install has to come first, because the cases share one folder and a stored value
    // would still be there for it.
    const Case cases[] = {{"fresh install", -1, true}, {"stored 0", 0, true}, {"stored 1", 1, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without the reset, Open would reuse the previous case's object instead of reading the
        // file.
        prefs.reset();
        if (c.stored >= 0)
            StoreOpenSound(c.stored);
        AudioManager& manager = Open();
        EXPECT_EQ(manager.OpenSound(), c.open);
        EXPECT_EQ(manager.PooledCount(), 8u);
        // The manager goes before the next case opens its own; the frame lets the destruction take
        // effect.
        runtime.GetWorld().Destroy(manager.Owner());
        Frames(1);
    }
}

TEST_F(AudioManagerTest, WithSoundStoredOffNothingPlaysUntilItIsSwitchedOn)
{
    StoreOpenSound(1);
    AudioManager& manager = Open();
    EXPECT_FALSE(manager.PlayAudioClip("hit").IsValid());
    // The request is refused but the music is remembered, which is why switching the sound on
    // below starts it without another PlayMusic.
    EXPECT_FALSE(manager.PlayMusic("bgm", 0.75f, 1.0f, true).IsValid());
    manager.PlayHit();
    EXPECT_EQ(manager.PlayingCount() + manager.LoopingCount(), 0u);

    manager.SetSound(true);
    EXPECT_EQ(OnDisk(), 0) << "switched on is stored as 0, at once";
    EXPECT_TRUE(manager.IsPlayingMusic());
    ASSERT_EQ(manager.LoopingCount(), 1u);
    // The refused hits are not made up for; only the music comes back.
    EXPECT_EQ(manager.PlayingCount(), 0u);
    // The music is the only looped sound, on the last pooled source.
    Frames(5);
    EXPECT_EQ(manager.LoopingCount(), 1u) << "a looped sound never ends by itself";
}

// A second request for music that is already playing, or one for an unknown name, returns an
// invalid reference and leaves the running music alone.
TEST_F(AudioManagerTest, MusicIsLoopedAtItsVolumeAndStartsOnce)
{
    AudioManager& manager = Open();
    SourceRef music = manager.PlayMusic("bgm", 0.75f, 1.0f, true, false, 0.0f);
    ASSERT_TRUE(music.IsValid());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    EXPECT_FLOAT_EQ(music->Volume(), 0.75f);
    EXPECT_FLOAT_EQ(music->Pitch(), 1.0f);
    EXPECT_FALSE(manager.PlayMusic("bgm", 0.75f, 1.0f, true).IsValid()) << "already playing";
    EXPECT_FALSE(manager.PlayMusic("no such music").IsValid());
    EXPECT_TRUE(manager.IsPlayingMusic());
}

TEST_F(AudioManagerTest, SwitchingSoundOffStopsEverythingAndOnRestartsTheMusic)
{
    AudioManager& manager = Open();
    SourceRef music = manager.PlayMusic("bgm", 0.75f, 1.0f, true);
    SourceRef hit = manager.PlayAudioClip("hit");
    ASSERT_TRUE(music.IsValid() && hit.IsValid());

    manager.SetSound(false);
    EXPECT_EQ(OnDisk(), 1);
    EXPECT_FALSE(manager.OpenSound());
    EXPECT_FALSE(manager.IsPlayingMusic());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(hit->IsPlaying());
    EXPECT_FALSE(manager.PlayAudioClip("hit").IsValid());
    // The sources fall silent within SetSound, but their return to the pool is given frames to
    // happen.
    FramesUntilAllReturned(manager);
    EXPECT_EQ(manager.PooledCount(), 8u) << "stopped sources go back to the pool";

    manager.SetSound(true);
    EXPECT_TRUE(manager.IsPlayingMusic());
    // Exactly one looped source: the restart must not add a second copy of the music.
    ASSERT_EQ(manager.LoopingCount(), 1u);
}

// No frame runs between the call and the checks, so both callbacks have to come before the outer
// StopAllAudio returns. The nested call is made while the outer one is still in progress and must
// neither be lost nor call the outer callback again.
TEST_F(AudioManagerTest, StopAllCallsBackWithinTheCallAndOnceMoreWhenAskedFromItsCallback)
{
    AudioManager& manager = Open();
    manager.PlayMusic("bgm", 0.75f, 1.0f, true);
    int outer = 0;
    int inner = 0;
    manager.StopAllAudio(
        [&]
        {
            ++outer;
            manager.StopAllAudio([&] { ++inner; });
        });
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
    EXPECT_FALSE(manager.IsPlayingMusic());
    // The callback is optional.
    manager.StopAllAudio(nullptr);
}

TEST_F(AudioManagerTest, AMissingClipIsLookedUpOnceAndRemembered)
{
    AudioManager& manager = Open();
    EXPECT_FALSE(manager.IsCached("nothing here"));
    EXPECT_FALSE(manager.PlayAudioClip("nothing here").IsValid());
    // IsCached and CachedClip answer different questions: a name can be cached with a null clip,
    // which records that the lookup failed.
    EXPECT_TRUE(manager.IsCached("nothing here"));
    EXPECT_EQ(manager.CachedClip("nothing here"), nullptr);
    // The load count is taken after the first failure, so another attempt on the same name would
    // show as a higher number.
    const std::size_t cached = audio->Clips().LoadCount();
    EXPECT_FALSE(manager.PlayAudioClip("nothing here").IsValid());
    EXPECT_EQ(audio->Clips().LoadCount(), cached) << "no second load";
    EXPECT_EQ(manager.PooledCount(), 8u) << "no source was taken";

    ASSERT_TRUE(manager.PlayAudioClip("hit").IsValid());
    EXPECT_NE(manager.CachedClip("hit"), nullptr);
}

TEST_F(AudioManagerTest, AnEmptyPoolGrowsAndTheNewSourcesCanBeStopped)
{
    // Two sources for three requests: the third has to be created, and after all have finished the
    // pool holds 3 instead of 2.
    AudioManager& manager = Open(2);
    SourceRef a = manager.PlayAudioClip("hit");
    SourceRef b = manager.PlayAudioClip("hit");
    SourceRef c = manager.PlayAudioClip("boom");
    ASSERT_TRUE(a.IsValid() && b.IsValid() && c.IsValid());
    EXPECT_FALSE(c == a || c == b);
    EXPECT_EQ(manager.PooledCount(), 0u);
    EXPECT_EQ(manager.PlayingCount(), 3u) << "the extra source is listed like the others";
    FramesUntilAllReturned(manager);
    EXPECT_EQ(manager.PlayingCount(), 0u);
    EXPECT_EQ(manager.PooledCount(), 3u) << "the pool only grows";

    // Music on a source made for an empty pool is silenced by the switch.
    AudioManager& dry = Open(0);
    SourceRef music = dry.PlayMusic("bgm", 0.75f, 1.0f, true);
    ASSERT_TRUE(music.IsValid());
    dry.PauseAllAudio();
    EXPECT_TRUE(music->IsPaused());
    EXPECT_EQ(dry.PausedCount(), 1u);
    dry.ResumeAllAudio();
    EXPECT_TRUE(music->IsPlaying());
    dry.SetSound(false);
    EXPECT_FALSE(music->IsPlaying());
    FramesUntilAllReturned(dry);
    EXPECT_EQ(dry.PooledCount(), 1u);
}

TEST_F(AudioManagerTest, APausedSoundStaysLentUntilResumedAndFinished)
{
    AudioManager& manager = Open();
    SourceRef hit = manager.PlayAudioClip("hit");
    ASSERT_TRUE(hit.IsValid());
    // Pausing twice must not list the source twice.
    manager.PauseAllAudio();
    manager.PauseAllAudio();
    EXPECT_EQ(manager.PausedCount(), 1u) << "listed once however often it is paused";
    EXPECT_TRUE(manager.GetPauseStateOf(hit));
    EXPECT_TRUE(hit->IsPaused());
    // 300 frames are 6 s of game time; a paused source still counts as playing, so it is not
    // handed to another request.
    Frames(300); // far beyond the clip's length
    EXPECT_EQ(manager.PlayingCount(), 1u);

    manager.ResumeAllAudio();
    EXPECT_FALSE(manager.GetPauseStateOf(hit));
    EXPECT_TRUE(hit->IsPlaying());
    FramesUntilAllReturned(manager);
    EXPECT_EQ(manager.PlayingCount(), 0u);
    EXPECT_EQ(manager.PooledCount(), 8u);
}

TEST_F(AudioManagerTest, TheAppGoingToTheBackgroundPausesAndComingBackResumes)
{
    AudioManager& manager = Open();
    SourceRef music = manager.PlayMusic("bgm", 0.75f, 1.0f, true);
    ASSERT_TRUE(music.IsValid());
    // The manager hears this through the events bound in Open, and reacts within the call, as no
    // frame runs before the checks.
    runtime.Events().RaisePause(true);
    EXPECT_TRUE(music->IsPaused());
    EXPECT_TRUE(manager.GetPauseStateOf(music));
    runtime.Events().RaisePause(false);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(manager.GetPauseStateOf(music));
}

TEST_F(AudioManagerTest, EffectsVaryTheirPitchSlightly)
{
    // With an empty pool each of the requests below gets a source of its own, and since the test
    // runs no frame, none is returned and reused.
    AudioManager& manager = Open(0);
    std::set<float> pitches;
    for (int i = 0; i < 20; ++i)
    {
        SourceRef s = manager.PlayEffect("hit");
        ASSERT_TRUE(s.IsValid());
        // The small margin allows for float rounding at the ends of the 0.95 to 1.05 range.
        EXPECT_GE(s->Pitch(), 0.95f - 1e-6f);
        EXPECT_LE(s->Pitch(), 1.05f + 1e-6f);
        pitches.insert(s->Pitch());
    }
    // Some repeated pitches are tolerated; more than 10 different ones in 20 plays show that the
    // pitch really varies.
    EXPECT_GT(pitches.size(), 10u);

    manager.effectPitchVariation = 0.0f;
    EXPECT_FLOAT_EQ(manager.PlayEffect("hit")->Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(manager.PlayAudioClip("boom")->Pitch(), 1.0f) << "plain requests keep their pitch";
    manager.PlayHit();
    // 20 varied effects, one unvaried effect, one boom and the hit make 23.
    EXPECT_EQ(manager.PlayingCount(), 23u);
}

TEST_F(AudioManagerTest, ADelayedSoundStartsLaterAndNotAtAllOnceStopped)
{
    AudioManager& manager = Open();
    SourceRef later = manager.PlayAudioClip("hit", 1.0f, 1.0f, false, false, 0.5f);
    ASSERT_TRUE(later.IsValid());
    EXPECT_FALSE(later->IsPlaying());
    // The 0.5 s delay takes 25 frames, so the check comes about 0.1 s into the sound, which must
    // last longer than that.
    Frames(30); // 0.6 s of game time
    EXPECT_TRUE(later->IsPlaying());

    SourceRef stopped = manager.PlayAudioClip("boom", 1.0f, 1.0f, false, false, 0.5f);
    ASSERT_TRUE(stopped.IsValid());
    manager.StopAudioSource(stopped);
    // Past the moment the delayed start would have come, to show that stopping cancels it too.
    Frames(30);
    EXPECT_FALSE(stopped->IsPlaying());
    FramesUntilAllReturned(manager);
    EXPECT_EQ(manager.PooledCount(), 8u);

    // Paused while it waits: it does not start on its own in the background.
    SourceRef waiting = manager.PlayAudioClip("time", 1.0f, 1.0f, false, false, 0.5f);
    ASSERT_TRUE(waiting.IsValid());
    manager.PauseAllAudio();
    // The delay would have run out during these 30 frames, yet the sound stays silent until it is
    // resumed, and then starts at once without a further frame.
    Frames(30);
    EXPECT_FALSE(waiting->IsPlaying());
    EXPECT_TRUE(manager.GetPauseStateOf(waiting));
    manager.ResumeAllAudio();
    EXPECT_TRUE(waiting->IsPlaying());
}

TEST_F(AudioManagerTest, ASourceWithAClipIsStartedOnRequestAndReturnedWhenDone)
{
    AudioManager& manager = Open();
    // The source is lent out with its clip set but idle; it sounds only once PlayAudioSource is
    // called.
    SourceRef time = manager.GetNewAudioSourceWithClip("time", false);
    ASSERT_TRUE(time.IsValid());
    ASSERT_NE(time->Clip(), nullptr);
    EXPECT_FALSE(time->IsPlaying());
    EXPECT_FLOAT_EQ(time->Volume(), 1.0f);
    manager.PlayAudioSource(time);
    EXPECT_TRUE(time->IsPlaying());
    FramesUntilAllReturned(manager);
    EXPECT_EQ(time->Clip(), nullptr) << "a returned source forgets its clip";
    EXPECT_EQ(manager.PooledCount(), 8u);

    // A source that is not lent out is left alone.
    manager.StopAudioSource(time);
    manager.PlayAudioSource(SourceRef());
    EXPECT_EQ(manager.PooledCount(), 8u);
}

TEST_F(AudioManagerTest, TheInstanceIsTheFirstLiveManagerAndClearedWithIt)
{
    // The instance outlives a single test, so this also relies on earlier fixtures having
    // destroyed their managers.
    ASSERT_EQ(AudioManager::Instance(), nullptr);
    AudioManager& first = Open();
    EXPECT_EQ(AudioManager::Instance(), &first);
    AudioManager& second = Open();
    EXPECT_EQ(AudioManager::Instance(), &first) << "a later manager does not replace it";

    runtime.GetWorld().Destroy(first.Owner());
    Frames(1);
    // The second manager is still alive here but does not move up into the empty place.
    EXPECT_EQ(AudioManager::Instance(), nullptr) << "never a destroyed manager";
    runtime.GetWorld().Destroy(second.Owner());
    Frames(1);

    // A manager opened after both are gone becomes the instance, as on a reload of the scene.
    AudioManager& reloaded = Open();
    EXPECT_EQ(AudioManager::Instance(), &reloaded);
}

} // namespace

namespace
{

// Hostile arguments from broken tuning: a sound still plays audibly sane,
// and a manager torn down with delayed sounds pending leaves nothing behind.
TEST_F(AudioManagerTest, NonFiniteVolumesPitchesAndDelaysAndATeardownWithSoundsPending)
{
    AudioManager& manager = Open();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* name;
        float volume, pitch, delay;
    } cases[] = {
        {"NaN volume", nan, 1.0f, 0.0f},    {"infinite volume", inf, 1.0f, 0.0f},
        {"NaN pitch", 1.0f, nan, 0.0f},     {"NaN delay", 1.0f, 1.0f, nan},
        {"negative delay", 1.0f, 1.0f, -5}, {"infinite delay", 1.0f, 1.0f, inf},
    };
    // Each request must still yield a valid source with a finite volume from 0 to 1 and a finite
    // pitch above 0; the delays are judged after the loop, where all the sounds have to finish.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SourceRef source = manager.PlayAudioClip("hit", c.volume, c.pitch, false, false, c.delay);
        ASSERT_TRUE(source.IsValid());
        EXPECT_TRUE(std::isfinite(source->Volume()));
        EXPECT_GE(source->Volume(), 0.0f);
        EXPECT_LE(source->Volume(), 1.0f);
        EXPECT_TRUE(std::isfinite(source->Pitch()));
        EXPECT_GT(source->Pitch(), 0.0f);
    }
    FramesUntilAllReturned(manager);
    EXPECT_EQ(manager.PlayingCount(), 0u) << "no sound waits for good";

    // Neither sound has started when the manager is destroyed, as their delays are 5 s and 3 s.
    manager.PlayAudioClip("hit", 1.0f, 1.0f, false, false, 5.0f);
    manager.PlayMusic("bgm", 0.5f, 1.0f, true, true, 3.0f);
    runtime.GetWorld().Destroy(manager.Owner());
    // 400 frames are 8 s, beyond both delays; nothing is checked afterwards, so the test passes if
    // these frames run without a crash.
    Frames(400); // the delays run out after the manager is gone
}

} // namespace
