#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class AppEvents;
class AudioService;
class Preferences;
} // namespace Engine

namespace DefaultNamespace
{

// Every sound of the game: short effects and the looping music, played on a
// small pool of reusable sources that sit on the manager's own object. Clips
// are loaded by name from "Audio/" and kept (a name that found nothing is
// remembered as a miss, not retried). The player's sound switch lives here and
// in the preference "opensound", stored inverted (0 = on, 1 = off) because
// that is what installed copies already hold.
//
// A source handed out for a sound is "lent": it stays on the playing or
// looping list until its sound has ended and then goes back to the pool, so
// stopping, pausing and resuming everything reach every sound that exists,
// including those on sources made because the pool ran dry.
//
// `Instance()` is the one manager the composition root made; it is cleared
// when that manager is destroyed, so nothing outlives a scene reload with a
// dangling manager. Injected code should take the manager from the container.
//
// Dependencies: Engine::AudioService (required), Engine::Preferences
// (required), Engine::AppEvents (optional: without it only explicit calls
// pause and resume). Main thread only.
class AudioManager final : public Engine::Component
{
    VL_COMPONENT(AudioManager)
public:
    static constexpr bool cDisallowMultiple = true;

    enum class SourceType
    {
        Music = 0,
        SFX = 1,
    };

    using SourceRef = Engine::Ref<Engine::AudioSource>;

    static constexpr std::string_view cOpenSoundKey = "opensound";
    static constexpr std::string_view cMusicClip = "bgm";
    static constexpr std::string_view cHitClip = "hit";
    static constexpr float cMusicVolume = 0.75f;
    // Seconds between checks whether a lent source's sound has ended.
    static constexpr float cReturnPollInterval = 0.5f;

    static AudioManager* Instance();

    AudioManager() = default;
    AudioManager(const AudioManager& other);

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Authored.
    int InitialPoolSize = 8;
    // Kept for the authored data; nothing fades.
    float fadeOutDuration = 0.25f;
    float fadeInDuration = 1.0f;
    std::string audioPath = "Audio/";
    // PlayEffect spreads the pitch by up to this much either way, so the same
    // effect struck many times in a row does not sound like a machine gun.
    float effectPitchVariation = 0.05f;

    // None while sound is off or the clip does not exist. `isFadeIn` only
    // means "volume 1": there is no fade.
    SourceRef PlayAudioClip(std::string_view clipName, float volume = 1.0f, float pitch = 1.0f,
                            bool isLoop = false, bool isFadeIn = false, float delay = 0.0f);
    SourceRef PlayAudioClip(const Engine::AudioClipPtr& clip, float volume = 1.0f, float pitch = 1.0f,
                            bool isLoop = false, bool isFadeIn = false, float delay = 0.0f);
    // A one-shot effect at a pitch picked around 1 (see effectPitchVariation).
    SourceRef PlayEffect(std::string_view clipName, float volume = 1.0f);
    void PlayHit();
    // None while music is already playing or sound is off.
    SourceRef PlayMusic(std::string_view clipName, float volume = 1.0f, float pitch = 1.0f,
                        bool isLoop = true, bool isFadeIn = false, float delay = 0.0f);

    // The settings toggle: stores the switch, stops everything when it goes
    // off and restarts the music when it comes on.
    void SetSound(bool open);
    bool OpenSound() const { return openSound; }
    bool IsPlayingMusic() const { return isPlayingMusic; }

    // A lent source with the clip (possibly none), loop and volume 1 set, not
    // started; PlayAudioSource starts it.
    SourceRef GetNewAudioSourceWithClip(std::string_view clipName, bool isLoop);
    void PlayAudioSource(SourceRef source);
    void StopAudioSource(SourceRef source, float fadeDuration = 0.0f);
    void FadeOutSourceAndStop(SourceRef source, float fadeDuration = 0.0f);
    // `callback` runs before this returns.
    void StopAllAudio(std::function<void()> callback);

    void PauseAllAudio();
    void ResumeAllAudio();
    bool GetPauseStateOf(SourceRef source) const;

    std::size_t PooledCount() const { return audioSourcePool.size(); }
    std::size_t PlayingCount() const { return playingSources.size(); }
    std::size_t LoopingCount() const { return loopingSources.size(); }
    std::size_t PausedCount() const { return pausedStateList.size(); }
    // The name was looked up before; `Engine::AudioClipPtr` null for a miss.
    bool IsCached(std::string_view clipName) const;
    Engine::AudioClipPtr CachedClip(std::string_view clipName) const;
    Engine::Random& Random() { return random; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // What the manager knows about one of its sources beyond the lists: each
    // lending gets a new number, so a routine of an earlier lending leaves a
    // source alone once it was returned and lent again.
    struct Lease
    {
        SourceRef source;
        std::uint64_t number = 0;
        bool stopped = false;
    };

    Engine::AudioClipPtr LookUp(std::string_view clipName);
    SourceRef CreateSource();
    SourceRef GetSource(SourceType type, bool isLoop);
    void ReturnSourceToPool(SourceRef source);
    Engine::Routine PlayAndReturn(SourceRef source, std::uint64_t lease, float delay);
    Engine::Routine WaitUntilStopped(std::function<void()> callback);
    Lease* FindLease(const SourceRef& source);
    bool IsLent(const SourceRef& source) const;
    static bool Contains(const std::vector<SourceRef>& list, const SourceRef& source);
    static bool Remove(std::vector<SourceRef>& list, const SourceRef& source);

    std::vector<SourceRef> audioSourcePool;
    std::vector<SourceRef> playingSources;
    std::vector<SourceRef> loopingSources;
    std::vector<SourceRef> pausedStateList;
    std::vector<Lease> leases;
    std::uint64_t nextLease = 1;
    bool isBusyStoppingAudioSources = false;
    bool isPlayingMusic = false;
    std::map<std::string, Engine::AudioClipPtr, std::less<>> soundCache;
    bool openSound = true;
    Engine::Random random{0xa0d10u};

    std::shared_ptr<Engine::AudioService> mAudio;
    std::shared_ptr<Engine::Preferences> mPreferences;
    std::shared_ptr<Engine::AppEvents> mAppEvents;
    Engine::ScopedConnection mPauseConnection;
};

} // namespace DefaultNamespace
