#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSourceId.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace Engine
{

class AudioService;

// A sound source on a scene object: one clip at a time, with volume, pitch
// and loop, 2D. Any number may sit on one object (a pool of them is the
// usual way to play overlapping sounds).
//
// It needs the audio service: pass it to the constructor
// (`object.AddComponent<AudioSource>(audio)`) or let the composition root's
// injector call Bind() on scene-loaded ones. Unbound, it keeps its settings
// and plays nothing (one warning). The sound itself is created on first use
// and destroyed with the component.
//
// Enabling the component plays the clip when playOnAwake is set; disabling
// it (or deactivating its object) stops it.
class AudioSource final : public Component
{
    VL_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    explicit AudioSource(AudioService& service);
    ~AudioSource() override;

    void Bind(AudioService& service);
    // Scene-loaded sources take the service from their context.
    void Inject(Injection& injection) override;
    bool IsBound() const;

    // Authored: a resource name ("Audio/bgm") loaded when the source is first
    // used, unless a clip was set directly.
    std::string clipName;
    bool playOnAwake = true;

    void SetClip(AudioClipPtr clip);
    AudioClipPtr Clip() const { return mClip; }
    void SetVolume(float volume);
    float Volume() const { return mVolume; }
    void SetPitch(float pitch);
    float Pitch() const { return mPitch; }
    void SetLoop(bool loop);
    bool Loop() const { return mLoop; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const;

    // Plays `clip` once on its own voice, leaving this source's clip alone.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The service, if it is still there.
    AudioService* Service() const;
    // The service's source, created with this component's settings on first use.
    AudioSourceId Handle();
    void Release();

    AudioService* mService = nullptr;
    std::weak_ptr<const void> mServiceAlive;
    RuntimeOnly<AudioSourceId> mHandle;
    AudioClipPtr mClip;
    bool mClipResolved = false;
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    bool mLoop = false;
    mutable RuntimeOnly<bool> mWarnedUnbound;
};

} // namespace Engine
