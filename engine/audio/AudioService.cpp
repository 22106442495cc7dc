/*
 * Maps game-facing source handles and fire-and-forget sounds onto the voices of one backend. A
 * handle is a slot index plus a generation, and the setters store a value in the slot before
 * passing it to the voice, where voice 0 means there is none. One-shot voices move between an
 * active list and an idle list, and Update must run regularly to return finished ones. PauseAll
 * marks what it paused so that ResumeAll touches nothing else; calls that start, stop or resume a
 * source, or change its clip, clear that mark.
 */
#include "engine/audio/AudioService.h"

#include "engine/audio/detail/AudioOutputChain.h"
#include "engine/audio/detail/IAudioBackend.h"
#include "engine/core/Assert.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

using Detail::EVoiceState;

AudioService::AudioService(const AudioSettings& settings)
    : AudioService(settings, Detail::OpenFirstAudioOutput(Detail::AudioOutputAttemptsFor(settings)))
{
}

// The one-shot limit is raised to at least 1, so a setting of 0 or less still allows one sound and
// TakeOneShotVoice always has an oldest entry to cut when the limit is reached.
AudioService::AudioService(const AudioSettings& settings, std::unique_ptr<Detail::IAudioBackend> backend)
    : mBackend(std::move(backend)), mClips(settings.assetRoot),
      mMaxOneShots(std::max(1, settings.maxOneShots)), mThread(std::this_thread::get_id())
{
    // The chain's last attempt cannot fail, but an injected null must not
    // take the game down either.
    if (!mBackend)
        mBackend = Detail::CreateSilentBackend();
    // Gives the backend the same starting listener that Listener() reports before the first
    // SetListener.
    mBackend->SetListener(mListener);
}

AudioService::~AudioService()
{
    // Each one-shot voice is in either the active or the idle list, so the loops below destroy it
    // once. The backend is a member and outlives this body.
    for (Source& source : mSources)
        if (source.alive && source.voice != 0)
            mBackend->DestroyVoice(source.voice);
    for (const OneShot& shot : mOneShots)
        mBackend->DestroyVoice(shot.voice);
    for (std::uint32_t voice : mIdleOneShotVoices)
        mBackend->DestroyVoice(voice);
}

EAudioOutput AudioService::Output() const
{
    return mBackend->Output();
}

std::string AudioService::OutputName() const
{
    return mBackend->Name();
}

void AudioService::CheckThread() const
{
    VL_ASSERT(std::this_thread::get_id() == mThread, "AudioService used off the main thread");
}

AudioClipPtr AudioService::LoadClip(std::string_view resourceName)
{
    CheckThread();
    return mClips.Get(resourceName);
}

// Reuses the most recently freed slot, or appends one. Example: slot 3 at generation 1 is
// destroyed and moves to generation 2; the next source gets {3, 2}, while an old {3, 1} handle
// fails IsValid.
AudioSourceId AudioService::CreateSource()
{
    CheckThread();
    std::uint32_t index;
    if (!mFreeSlots.empty())
    {
        index = mFreeSlots.back();
        mFreeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(mSources.size());
        mSources.emplace_back();
    }
    Source& source = mSources[index];
    // The generation must survive the reset below, or handles to the slot's earlier sources would
    // become valid again.
    const std::uint32_t generation = source.generation;
    source = Source{};
    source.generation = generation;
    source.alive = true;
    // A source without a voice (the device ran out) still exists and keeps
    // its settings; it just never plays. The game's pool logic stays intact.
    source.voice = mBackend->CreateVoice();
    if (source.voice == 0)
        Log::WarningFrom("AudioService", "out of voices: source {} will stay silent", index);
    ++mLiveSources;
    return {index, generation};
}

void AudioService::DestroySource(AudioSourceId id)
{
    CheckThread();
    Source* source = Find(id, "DestroySource");
    if (!source)
        return;
    if (source->voice != 0)
        mBackend->DestroyVoice(source->voice);
    // The slot stays in the vector, because the indices in other handles must not shift; only its
    // voice and clip are released.
    source->alive = false;
    source->voice = 0;
    source->clip.reset();
    // Generation 0 is the null handle; skip it when the counter wraps.
    if (++source->generation == 0)
        source->generation = 1;
    mFreeSlots.push_back(id.index);
    --mLiveSources;
}

bool AudioService::IsValid(AudioSourceId id) const
{
    return !id.IsNull() && id.index < mSources.size() && mSources[id.index].alive &&
           mSources[id.index].generation == id.generation;
}

// The returned pointer points into mSources, so it must not be kept across CreateSource, which may
// reallocate the vector.
AudioService::Source* AudioService::Find(AudioSourceId id, const char* operation)
{
    if (!VL_VERIFY(IsValid(id),
                   "AudioService::{}: the source ({}, gen {}) does not exist (destroyed or null)", operation,
                   id.index, id.generation))
        return nullptr;
    return &mSources[id.index];
}

const AudioService::Source* AudioService::Find(AudioSourceId id, const char* operation) const
{
    // Shares the check and its report with the other overload; the cast adds no writes, as Find
    // itself changes nothing.
    return const_cast<AudioService*>(this)->Find(id, operation);
}

void AudioService::SetClip(AudioSourceId id, AudioClipPtr clip)
{
    CheckThread();
    Source* source = Find(id, "SetClip");
    if (!source)
        return;
    // A new clip stops the source, so a later ResumeAll must not treat it as one that it still has
    // to continue.
    source->pausedByPauseAll = false;
    source->clip = std::move(clip);
    if (source->voice != 0)
        mBackend->SetClip(source->voice, source->clip);
}

AudioClipPtr AudioService::Clip(AudioSourceId id) const
{
    const Source* source = Find(id, "Clip");
    return source ? source->clip : nullptr;
}

void AudioService::SetVolume(AudioSourceId id, float volume)
{
    CheckThread();
    Source* source = Find(id, "SetVolume");
    // The null test comes first because the message reads source->volume. Non-finite values are
    // refused here since clamping would let NaN through.
    if (!source || !VL_VERIFY(std::isfinite(volume), "AudioService: volume {} is not finite; kept {}", volume,
                              source->volume))
        return;
    source->volume = std::clamp(volume, 0.0f, 1.0f);
    if (source->voice != 0)
        mBackend->SetGain(source->voice, source->volume);
}

float AudioService::Volume(AudioSourceId id) const
{
    const Source* source = Find(id, "Volume");
    return source ? source->volume : 0.0f;
}

void AudioService::SetPitch(AudioSourceId id, float pitch)
{
    CheckThread();
    Source* source = Find(id, "SetPitch");
    if (!source || !VL_VERIFY(std::isfinite(pitch), "AudioService: pitch {} is not finite; kept {}", pitch,
                              source->pitch))
        return;
    // A pitch of 0 or below becomes cMinPitch, so this cannot be used to halt a source; Pause does
    // that.
    source->pitch = std::clamp(pitch, cMinPitch, cMaxPitch);
    if (source->voice != 0)
        mBackend->SetPitch(source->voice, source->pitch);
}

float AudioService::Pitch(AudioSourceId id) const
{
    const Source* source = Find(id, "Pitch");
    return source ? source->pitch : 1.0f;
}

void AudioService::SetLoop(AudioSourceId id, bool loop)
{
    CheckThread();
    Source* source = Find(id, "SetLoop");
    if (!source)
        return;
    source->loop = loop;
    if (source->voice != 0)
        mBackend->SetLoop(source->voice, loop);
}

bool AudioService::Loop(AudioSourceId id) const
{
    const Source* source = Find(id, "Loop");
    return source && source->loop;
}

void AudioService::SetPosition(AudioSourceId id, const glm::vec3& position)
{
    CheckThread();
    Source* source = Find(id, "SetPosition");
    if (!source ||
        !VL_VERIFY(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z),
                   "AudioService: source position ({}, {}, {}) is not finite", position.x, position.y,
                   position.z))
        return;
    // Giving a position is enough to make a source spatial, even after SetSpatial(false).
    source->spatial = true;
    source->position = position;
    if (source->voice != 0)
        mBackend->SetSpatial(source->voice, true, position);
}

void AudioService::SetSpatial(AudioSourceId id, bool spatial)
{
    CheckThread();
    Source* source = Find(id, "SetSpatial");
    if (!source)
        return;
    source->spatial = spatial;
    // Passes the stored position, so switching spatial off and on again returns the source to its
    // last place, or to the origin if none was set.
    if (source->voice != 0)
        mBackend->SetSpatial(source->voice, spatial, source->position);
}

void AudioService::Play(AudioSourceId id)
{
    CheckThread();
    Source* source = Find(id, "Play");
    if (!source || !source->clip || source->voice == 0)
        return;
    // The source now plays by request, so if the game pauses it again before ResumeAll, it stays
    // paused.
    source->pausedByPauseAll = false;
    mBackend->Play(source->voice);
}

void AudioService::Stop(AudioSourceId id)
{
    CheckThread();
    Source* source = Find(id, "Stop");
    if (!source || source->voice == 0)
        return;
    source->pausedByPauseAll = false;
    mBackend->Stop(source->voice);
}

void AudioService::Pause(AudioSourceId id)
{
    CheckThread();
    Source* source = Find(id, "Pause");
    if (!source || source->voice == 0)
        return;
    mBackend->Pause(source->voice);
}

void AudioService::Resume(AudioSourceId id)
{
    CheckThread();
    Source* source = Find(id, "Resume");
    if (!source || source->voice == 0)
        return;
    // Drops the PauseAll mark for the same reason as Play: from here on the game has taken over
    // this source's state.
    source->pausedByPauseAll = false;
    mBackend->Resume(source->voice);
}

bool AudioService::IsPlaying(AudioSourceId id) const
{
    const Source* source = Find(id, "IsPlaying");
    // The state is asked of the backend each time rather than kept in Source, so there is no
    // second copy to go stale.
    return source && source->voice != 0 && mBackend->State(source->voice) == EVoiceState::Playing;
}

bool AudioService::IsPaused(AudioSourceId id) const
{
    const Source* source = Find(id, "IsPaused");
    return source && source->voice != 0 && mBackend->State(source->voice) == EVoiceState::Paused;
}

// Tries an idle voice first, then cuts an active one if the limit is reached, and only then asks
// the backend for a new one, which may yield 0. With a limit of 2 and A and B active, C takes A's
// voice and the list becomes B, C.
std::uint32_t AudioService::TakeOneShotVoice()
{
    if (!mIdleOneShotVoices.empty())
    {
        const std::uint32_t voice = mIdleOneShotVoices.back();
        mIdleOneShotVoices.pop_back();
        return voice;
    }
    if (static_cast<int>(mOneShots.size()) >= mMaxOneShots)
    {
        // Cut the oldest: a burst of hits should not silence the newest one.
        const std::uint32_t voice = mOneShots.front().voice;
        // New one-shots are appended and erasing keeps the order, so the front is the oldest.
        mOneShots.erase(mOneShots.begin());
        mBackend->Stop(voice);
        return voice;
    }
    return mBackend->CreateVoice();
}

bool AudioService::PlayOneShot(const AudioClipPtr& clip, float volume, float pitch)
{
    CheckThread();
    if (!clip)
        return false;
    // std::clamp lets NaN through, and OpenAL would then play at full gain.
    if (!VL_VERIFY(std::isfinite(volume) && std::isfinite(pitch),
                   "AudioService: one-shot '{}' at volume {} and pitch {} refused (not finite)", clip->Name(),
                   volume, pitch))
        return false;
    const std::uint32_t voice = TakeOneShotVoice();
    if (voice == 0)
    {
        Log::WarningFrom("AudioService", "out of voices: one-shot '{}' dropped", clip->Name());
        return false;
    }
    // The voice may come from an earlier one-shot, so clip, gain, pitch and loop are all set again
    // before it starts.
    mBackend->SetClip(voice, clip);
    mBackend->SetGain(voice, std::clamp(volume, 0.0f, 1.0f));
    mBackend->SetPitch(voice, std::clamp(pitch, cMinPitch, cMaxPitch));
    // A looping one-shot would not stop by itself, and Update reclaims only stopped voices.
    mBackend->SetLoop(voice, false);
    mBackend->Play(voice);
    // Starts unmarked even while everything is paused, so ResumeAll leaves it alone.
    mOneShots.push_back({voice, false});
    return true;
}

void AudioService::SetListener(const AudioListener& listener)
{
    CheckThread();
    auto finite = [](const glm::vec3& v)
    { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // OpenAL refuses these and keeps the old listener; say so here, at the call.
    if (!VL_VERIFY(finite(listener.position) && finite(listener.forward) && finite(listener.up) &&
                       std::isfinite(listener.gain),
                   "AudioService: listener with a non-finite position, orientation or gain refused"))
        return;
    mListener = listener;
    // Only the lower end is limited: -0.5 becomes 0, while 1.5 is kept as an amplification.
    mListener.gain = std::max(0.0f, listener.gain);
    mBackend->SetListener(mListener);
}

void AudioService::PauseAll()
{
    CheckThread();
    if (mAllPaused)
        return;
    mAllPaused = true;
    for (Source& source : mSources)
    {
        // Sources the game had already paused are not Playing, so they get no mark and stay paused
        // after ResumeAll.
        if (source.alive && source.voice != 0 && mBackend->State(source.voice) == EVoiceState::Playing)
        {
            mBackend->Pause(source.voice);
            source.pausedByPauseAll = true;
        }
    }
    for (OneShot& shot : mOneShots)
    {
        if (mBackend->State(shot.voice) == EVoiceState::Playing)
        {
            mBackend->Pause(shot.voice);
            shot.pausedByPauseAll = true;
        }
    }
}

void AudioService::ResumeAll()
{
    CheckThread();
    if (!mAllPaused)
        return;
    mAllPaused = false;
    for (Source& source : mSources)
    {
        // No voice test is needed: the mark is set only on sources with a voice, and a source
        // loses its voice only in DestroySource, which also clears alive.
        if (source.alive && source.pausedByPauseAll)
        {
            source.pausedByPauseAll = false;
            mBackend->Resume(source.voice);
        }
    }
    for (OneShot& shot : mOneShots)
    {
        if (shot.pausedByPauseAll)
        {
            shot.pausedByPauseAll = false;
            mBackend->Resume(shot.voice);
        }
    }
}

void AudioService::Update(float unscaledDeltaSeconds)
{
    CheckThread();
    // The backend advances first, so one-shots that end during this step are reclaimed in the same
    // call.
    mBackend->Update(unscaledDeltaSeconds);
    // Finished one-shots give their voice back; their clip is let go so the
    // backend can free its copy once nobody else holds it either.
    for (std::size_t i = 0; i < mOneShots.size();)
    {
        // Copied because the erase below shifts the entries. After an erase, i stays put: removing
        // entry 1 of 4 moves entry 2 into its place, and advancing would skip it.
        const OneShot shot = mOneShots[i];
        // A paused one-shot is not Stopped, so it keeps its voice and still counts towards the
        // limit.
        if (mBackend->State(shot.voice) == EVoiceState::Stopped)
        {
            mBackend->SetClip(shot.voice, nullptr);
            mIdleOneShotVoices.push_back(shot.voice);
            mOneShots.erase(mOneShots.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
            ++i;
    }
}

} // namespace Engine
