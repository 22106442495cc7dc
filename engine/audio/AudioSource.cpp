/*
 * Keeps a sound's clip and settings in the component and mirrors them onto a source that the audio
 * service owns. Setters store the value first, then pass it on if a source exists; Handle()
 * creates the source when Play() first needs one and replays the stored settings onto it. Calls to
 * the service go through Service(), which checks a lifetime token, so a component may outlive the
 * service it was bound to.
 */
#include "engine/audio/AudioSource.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Assert.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

AudioSource::AudioSource(AudioService& service)
{
    Bind(service);
}

// A copy (instantiate) takes the settings and the service, not the sound:
// it gets a source of its own on first use.

AudioSource::~AudioSource()
{
    Release();
}

void AudioSource::Bind(AudioService& service)
{
    // Binding again to the same live service changes nothing, so a sound that is playing goes on.
    if (Service() == &service)
        return;
    // The old source must go while mService still points at its owner; after the next line its
    // handle would be checked against the wrong service.
    Release();
    mService = &service;
    // The token is held weakly, so the component never keeps the service alive.
    mServiceAlive = service.LifetimeToken();
}

bool AudioSource::IsBound() const
{
    return Service() != nullptr;
}

AudioService* AudioSource::Service() const
{
    // A weak pointer that was never set also counts as expired, so an unbound component gets null
    // here too.
    return mServiceAlive.expired() ? nullptr : mService;
}

AudioSourceId AudioSource::Handle()
{
    AudioService* service = Service();
    if (!service)
    {
        if (!mWarnedUnbound)
            Log::WarningFrom("AudioSource", "on \"{}\" has no audio service and stays silent",
                             Owner().Name());
        mWarnedUnbound = true;
        return {};
    }
    // A handle the service no longer accepts falls through, and a fresh source is built from the
    // stored settings.
    if (service->IsValid(mHandle))
        return mHandle;
    if (!mClipResolved)
    {
        // Set before the load, so a clip that fails to load is not tried again on every use.
        mClipResolved = true;
        if (!mClip && !clipName.empty())
            mClip = service->LoadClip(clipName);
    }
    mHandle = service->CreateSource();
    service->SetClip(mHandle, mClip);
    service->SetVolume(mHandle, mVolume);
    service->SetPitch(mHandle, mPitch);
    service->SetLoop(mHandle, mLoop);
    return mHandle;
}

void AudioSource::Release()
{
    if (AudioService* service = Service(); service && service->IsValid(mHandle))
        service->DestroySource(mHandle);
    mHandle.Reset();
}

void AudioSource::SetClip(AudioClipPtr clip)
{
    mClip = std::move(clip);
    // Also set for a null clip, which keeps Handle() from loading clipName over an explicit
    // choice.
    mClipResolved = true;
    if (AudioService* service = Service(); service && service->IsValid(mHandle))
        service->SetClip(mHandle, mClip);
}

void AudioSource::SetVolume(float volume)
{
    // The check must come before the clamp, because std::clamp lets NaN through. A finite 1.5 is
    // stored as 1.
    if (!VL_VERIFY(std::isfinite(volume), "AudioSource on '{}': volume {} is not finite; kept {}",
                   Owner().Name(), volume, mVolume))
        return;
    mVolume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioService* service = Service(); service && service->IsValid(mHandle))
        service->SetVolume(mHandle, mVolume);
}

void AudioSource::SetPitch(float pitch)
{
    if (!VL_VERIFY(std::isfinite(pitch), "AudioSource on '{}': pitch {} is not finite; kept {}",
                   Owner().Name(), pitch, mPitch))
        return;
    mPitch = std::clamp(pitch, AudioService::cMinPitch, AudioService::cMaxPitch);
    if (AudioService* service = Service(); service && service->IsValid(mHandle))
        service->SetPitch(mHandle, mPitch);
}

void AudioSource::SetLoop(bool loop)
{
    mLoop = loop;
    if (AudioService* service = Service(); service && service->IsValid(mHandle))
        service->SetLoop(mHandle, loop);
}

void AudioSource::Play()
{
    if (const AudioSourceId handle = Handle(); !handle.IsNull())
        Service()->Play(handle);
}

void AudioSource::Stop()
{
    // Uses mHandle rather than Handle(), so stopping a component that has never played does not
    // create a source.
    if (AudioService* service = Service(); service && service->IsValid(mHandle))
        service->Stop(mHandle);
}

void AudioSource::Pause()
{
    if (AudioService* service = Service(); service && service->IsValid(mHandle))
        service->Pause(mHandle);
}

void AudioSource::UnPause()
{
    if (AudioService* service = Service(); service && service->IsValid(mHandle))
        service->Resume(mHandle);
}

bool AudioSource::IsPlaying() const
{
    AudioService* service = Service();
    return service && service->IsValid(mHandle) && service->IsPlaying(mHandle);
}

bool AudioSource::IsPaused() const
{
    AudioService* service = Service();
    return service && service->IsValid(mHandle) && service->IsPaused(mHandle);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale)
{
    // Volume and pitch are taken at the moment of the call: a volume of 0.5 with a scale of 0.5
    // plays at 0.25. Neither clipName nor this component's own source is touched.
    if (AudioService* service = Service())
        service->PlayOneShot(clip, mVolume * volumeScale, mPitch);
}

void AudioSource::Reflect(FieldVisitor& visitor)
{
    Component::Reflect(visitor);
    Field(visitor, "clipName", clipName);
    Field(visitor, "playOnAwake", playOnAwake);
    Field(visitor, "volume", mVolume);
    Field(visitor, "pitch", mPitch);
    Field(visitor, "loop", mLoop);
}

void AudioSource::OnEnable()
{
    // Testing IsBound() first keeps an unbound component from logging its warning just by being
    // enabled.
    if (!playOnAwake || !IsBound())
        return;
    if (mClip || !clipName.empty())
        Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

void AudioSource::OnDestroy()
{
    // Resets the handle, so the destructor's own Release() has nothing left to destroy.
    Release();
}

} // namespace Engine

void Engine::AudioSource::Inject(Injection& injection)
{
    std::shared_ptr<AudioService> service;
    injection.Optional(service);
    // Without a service the component stays as it was. The shared pointer ends with this function;
    // Bind() keeps only a raw pointer and the weak token.
    if (service)
        Bind(*service);
}

VL_REGISTER_COMPONENT(Engine::AudioSource);
