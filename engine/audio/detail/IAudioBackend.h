#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine::Detail
{

enum class EVoiceState
{
    Stopped,
    Playing,
    Paused,
};

// One output behind the audio service. A voice is the backend's playing
// channel (an OpenAL source); ids are never 0. The service validates handles
// and values before calling, so backends trust their arguments.
class IAudioBackend
{
public:
    virtual ~IAudioBackend() = default;

    virtual EAudioOutput Output() const = 0;
    virtual std::string Name() const = 0;

    // 0 when no more voices can be had.
    virtual std::uint32_t CreateVoice() = 0;
    virtual void DestroyVoice(std::uint32_t voice) = 0;
    // Stops the voice first. Null detaches.
    virtual void SetClip(std::uint32_t voice, const AudioClipPtr& clip) = 0;
    virtual void SetGain(std::uint32_t voice, float gain) = 0;
    virtual void SetPitch(std::uint32_t voice, float pitch) = 0;
    virtual void SetLoop(std::uint32_t voice, bool loop) = 0;
    virtual void SetSpatial(std::uint32_t voice, bool spatial, const glm::vec3& position) = 0;
    // From the beginning, whatever the state.
    virtual void Play(std::uint32_t voice) = 0;
    virtual void Stop(std::uint32_t voice) = 0;
    virtual void Pause(std::uint32_t voice) = 0;
    virtual void Resume(std::uint32_t voice) = 0;
    virtual EVoiceState State(std::uint32_t voice) const = 0;

    virtual void SetListener(const AudioListener& listener) = 0;
    virtual void Update(float unscaledDeltaSeconds) = 0;
};

// Factories, defined by the backend files. OpenAL ones return null when the
// device cannot be opened (the reason is logged).
enum class EOpenAlMode
{
    // alcOpenDevice(deviceName), whatever OpenAL's configuration says.
    Device,
    // Ask OpenAL Soft for its null backend, then open the default device.
    Null,
    // A loopback device that Update renders and discards.
    Loopback,
};
std::unique_ptr<IAudioBackend> CreateOpenAlBackend(EOpenAlMode mode, const std::string& deviceName);
std::unique_ptr<IAudioBackend> CreateSilentBackend();

// Whether this process has opened an OpenAL device before: OpenAL Soft reads
// its configuration (ALSOFT_CONF, ALSOFT_DRIVERS) once, at the first open.
bool OpenAlConfigurationIsFixed();

} // namespace Engine::Detail
