#include "game/Presentation/AudioManager.h"

#include "engine/audio/AudioService.h"
#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/host/AppEvents.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(AudioManager);

namespace
{
// A handle, not a pointer: a manager destroyed without its OnDestroy (its
// object never awoke) can never be reached through it.
Engine::Ref<AudioManager> sInstance;
} // namespace

AudioManager* AudioManager::Instance()
{
    return sInstance.Get();
}

AudioManager::AudioManager(const AudioManager& other)
    : Engine::Component(other), InitialPoolSize(other.InitialPoolSize),
      fadeOutDuration(other.fadeOutDuration), fadeInDuration(other.fadeInDuration),
      audioPath(other.audioPath), effectPitchVariation(other.effectPitchVariation)
{
}

void AudioManager::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::FieldInRange(visitor, "InitialPoolSize", InitialPoolSize, 0, 64);
    Engine::Field(visitor, "fadeOutDuration", fadeOutDuration);
    Engine::Field(visitor, "fadeInDuration", fadeInDuration);
    Engine::Field(visitor, "audioPath", audioPath);
    Engine::FieldInRange(visitor, "effectPitchVariation", effectPitchVariation, 0.0f, 0.5f);
}

void AudioManager::Inject(Engine::Injection& injection)
{
    injection.Get(mAudio);
    injection.Get(mPreferences);
    injection.Optional(mAppEvents);
}

void AudioManager::Awake()
{
    if (!sInstance.IsValid())
        sInstance = this;
    for (int i = 0; i < InitialPoolSize; ++i)
    {
        SourceRef source = CreateSource();
        if (source)
            audioSourcePool.push_back(source);
    }
    openSound = !mPreferences || mPreferences->GetInt(cOpenSoundKey, 0) == 0;
    if (mAppEvents)
        mPauseConnection = mAppEvents->PauseChange.Subscribe(
            [this](bool paused)
            {
                if (paused)
                    PauseAllAudio();
                else
                    ResumeAllAudio();
            });
}

void AudioManager::OnDestroy()
{
    mPauseConnection.Disconnect();
    if (sInstance.Get() == this)
        sInstance.Reset();
}

AudioManager::SourceRef AudioManager::CreateSource()
{
    if (!mAudio)
        return {};
    Engine::AudioSource& source = *Owner().AddComponent<Engine::AudioSource>(*mAudio);
    // A pooled source must stay silent until it is lent out, also when the
    // manager's object is switched off and on again.
    source.playOnAwake = false;
    return source;
}

Engine::AudioClipPtr AudioManager::LookUp(std::string_view clipName)
{
    auto found = soundCache.find(clipName);
    if (found != soundCache.end())
        return found->second;
    Engine::AudioClipPtr clip = mAudio ? mAudio->LoadClip(audioPath + std::string(clipName)) : nullptr;
    soundCache.emplace(std::string(clipName), clip);
    return clip;
}

bool AudioManager::IsCached(std::string_view clipName) const
{
    return soundCache.find(clipName) != soundCache.end();
}

Engine::AudioClipPtr AudioManager::CachedClip(std::string_view clipName) const
{
    auto found = soundCache.find(clipName);
    return found == soundCache.end() ? nullptr : found->second;
}

AudioManager::SourceRef AudioManager::PlayAudioClip(std::string_view clipName, float volume, float pitch,
                                                    bool isLoop, bool isFadeIn, float delay)
{
    if (!openSound)
        return {};
    Engine::AudioClipPtr clip = LookUp(clipName);
    if (!clip)
        return {};
    return PlayAudioClip(clip, volume, pitch, isLoop, isFadeIn, delay);
}

AudioManager::SourceRef AudioManager::PlayAudioClip(const Engine::AudioClipPtr& clip, float volume,
                                                    float pitch, bool isLoop, bool isFadeIn, float delay)
{
    if (!openSound || !clip)
        return {};
    // Volumes, pitches and delays come from tuning and from arithmetic on
    // it; a non-finite one would be refused by the source (or, as a delay,
    // hold the source for good), so it falls back to the plain sound.
    if (!std::isfinite(volume))
        volume = std::isnan(volume) || volume > 0.0f ? 1.0f : 0.0f;
    if (!std::isfinite(pitch))
        pitch = 1.0f;
    if (!std::isfinite(delay))
        delay = 0.0f;
    SourceRef source = GetSource(SourceType::SFX, isLoop);
    if (!source)
        return {};
    source->SetLoop(isLoop);
    source->SetClip(clip);
    source->SetPitch(pitch);
    source->SetVolume(isFadeIn ? 1.0f : volume);
    StartRoutine(PlayAndReturn(source, FindLease(source)->number, delay));
    return source;
}

AudioManager::SourceRef AudioManager::PlayEffect(std::string_view clipName, float volume)
{
    const float spread = std::max(0.0f, effectPitchVariation);
    const float pitch = spread > 0.0f ? random.Range(1.0f - spread, 1.0f + spread) : 1.0f;
    return PlayAudioClip(clipName, volume, pitch, false, false, 0.0f);
}

void AudioManager::PlayHit()
{
    if (openSound)
        PlayEffect(cHitClip, 1.0f);
}

AudioManager::SourceRef AudioManager::PlayMusic(std::string_view clipName, float volume, float pitch,
                                                bool isLoop, bool isFadeIn, float delay)
{
    if (isPlayingMusic || !openSound)
        return {};
    Engine::AudioClipPtr clip = LookUp(clipName);
    if (!clip)
        return {};
    isPlayingMusic = true;
    return PlayAudioClip(clip, volume, pitch, isLoop, isFadeIn, delay);
}

void AudioManager::SetSound(bool open)
{
    // Stored at once: a switch the player flipped must survive a crash.
    if (mPreferences)
    {
        mPreferences->SetInt(cOpenSoundKey, open ? 0 : 1);
        mPreferences->Save();
    }
    openSound = open;
    if (!open)
        StopAllAudio([] {});
    else if (!isPlayingMusic)
        PlayMusic(cMusicClip, cMusicVolume, 1.0f, true, false, 0.0f);
}

AudioManager::SourceRef AudioManager::GetNewAudioSourceWithClip(std::string_view clipName, bool isLoop)
{
    Engine::AudioClipPtr clip = LookUp(clipName);
    SourceRef source = GetSource(SourceType::SFX, isLoop);
    if (!source)
        return {};
    source->SetClip(clip);
    source->SetLoop(isLoop);
    source->SetVolume(1.0f);
    return source;
}

void AudioManager::PlayAudioSource(SourceRef source)
{
    if (!source || !source->Clip())
        return;
    Lease* lease = FindLease(source);
    if (!lease)
        return;
    lease->stopped = false;
    // Without a delay the routine starts the sound before this returns.
    StartRoutine(PlayAndReturn(source, lease->number, 0.0f));
}

void AudioManager::StopAudioSource(SourceRef source, float fadeDuration)
{
    if (IsLent(source))
        FadeOutSourceAndStop(source, fadeDuration);
}

void AudioManager::FadeOutSourceAndStop(SourceRef source, float /*fadeDuration*/)
{
    if (!source)
        return;
    source->SetVolume(0.0f);
    source->Stop();
    // A stopped source is not a paused one any more, or it would never be
    // returned; and a delayed sound that was stopped before it began must not
    // begin afterwards.
    Remove(pausedStateList, source);
    if (Lease* lease = FindLease(source))
        lease->stopped = true;
}

void AudioManager::StopAllAudio(std::function<void()> callback)
{
    if (isBusyStoppingAudioSources)
    {
        if (callback)
            callback();
        return;
    }
    isBusyStoppingAudioSources = true;
    isPlayingMusic = false;
    // Copies: stopping does not change the lists, but a callback might.
    for (const SourceRef& source : std::vector<SourceRef>(playingSources))
        FadeOutSourceAndStop(source);
    for (const SourceRef& source : std::vector<SourceRef>(loopingSources))
        FadeOutSourceAndStop(source);
    StartRoutine(WaitUntilStopped(std::move(callback)));
}

Engine::Routine AudioManager::WaitUntilStopped(std::function<void()> callback)
{
    isBusyStoppingAudioSources = false;
    if (callback)
        callback();
    co_await Engine::WaitNextFrame();
}

void AudioManager::PauseAllAudio()
{
    for (const std::vector<SourceRef>* list : {&playingSources, &loopingSources})
        for (const SourceRef& source : *list)
        {
            if (!source)
                continue;
            source->Pause();
            // Once each: a second pause must not leave a copy behind that
            // keeps the source lent out for good.
            if (!Contains(pausedStateList, source))
                pausedStateList.push_back(source);
        }
}

void AudioManager::ResumeAllAudio()
{
    for (const std::vector<SourceRef>* list : {&playingSources, &loopingSources})
        for (const SourceRef& source : *list)
        {
            if (source)
                source->UnPause();
            Remove(pausedStateList, source);
        }
}

bool AudioManager::GetPauseStateOf(SourceRef source) const
{
    return Contains(pausedStateList, source);
}

AudioManager::SourceRef AudioManager::GetSource(SourceType type, bool isLoop)
{
    SourceRef source;
    // Sources destroyed behind the manager's back are dropped, not lent.
    while (!audioSourcePool.empty() && !source)
    {
        source = audioSourcePool.back();
        audioSourcePool.pop_back();
    }
    if (!source)
        source = CreateSource();
    if (!source)
        return {};
    // Every lent source is listed, the ones made because the pool ran dry
    // too: otherwise stopping and pausing everything could not reach them.
    // Music requests are listed with the effects as well; nothing stops a
    // source that no list holds.
    (void)type;
    (isLoop ? loopingSources : playingSources).push_back(source);
    Lease* lease = FindLease(source);
    if (!lease)
    {
        leases.push_back({source, 0, false});
        lease = &leases.back();
    }
    lease->number = nextLease++;
    lease->stopped = false;
    return source;
}

void AudioManager::ReturnSourceToPool(SourceRef source)
{
    if (!source || Contains(audioSourcePool, source))
        return;
    source->SetClip(nullptr);
    source->SetPitch(1.0f);
    source->SetLoop(false);
    source->Stop();
    audioSourcePool.push_back(source);
    if (!Remove(playingSources, source))
        Remove(loopingSources, source);
    Remove(pausedStateList, source);
}

Engine::Routine AudioManager::PlayAndReturn(SourceRef source, std::uint64_t lease, float delay)
{
    if (delay > 0.0f)
        co_await Engine::WaitSeconds(delay);
    {
        Lease* current = FindLease(source);
        if (!source || !current || current->number != lease)
            co_return;
        if (current->stopped || !openSound)
        {
            ReturnSourceToPool(source);
            co_return;
        }
    }
    source->Play();
    // Everything was paused while this sound waited for its delay: it starts
    // paused, to resume with the rest.
    if (Contains(pausedStateList, source))
        source->Pause();
    for (;;)
    {
        Lease* current = FindLease(source);
        if (!source || !current || current->number != lease)
            co_return;
        if (!source->IsPlaying() && !Contains(pausedStateList, source))
        {
            ReturnSourceToPool(source);
            co_return;
        }
        co_await Engine::WaitSeconds(cReturnPollInterval);
    }
}

AudioManager::Lease* AudioManager::FindLease(const SourceRef& source)
{
    auto found =
        std::find_if(leases.begin(), leases.end(), [&](const Lease& l) { return l.source == source; });
    return found == leases.end() ? nullptr : &*found;
}

bool AudioManager::IsLent(const SourceRef& source) const
{
    return Contains(playingSources, source) || Contains(loopingSources, source);
}

bool AudioManager::Contains(const std::vector<SourceRef>& list, const SourceRef& source)
{
    return std::find(list.begin(), list.end(), source) != list.end();
}

bool AudioManager::Remove(std::vector<SourceRef>& list, const SourceRef& source)
{
    auto found = std::find(list.begin(), list.end(), source);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace DefaultNamespace
