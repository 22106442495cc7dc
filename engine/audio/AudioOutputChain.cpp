#include "engine/audio/detail/AudioOutputChain.h"

#include "engine/log/Log.h"

namespace Engine::Detail
{

std::vector<AudioOutputAttempt> AudioOutputAttemptsFor(const AudioSettings& settings)
{
    std::vector<AudioOutputAttempt> attempts;
    const std::string device = settings.deviceName;
    switch (settings.request)
    {
    case EAudioDeviceRequest::Default:
        attempts.push_back({device.empty() ? "the default OpenAL device" : "OpenAL device '" + device + "'",
                            [device] { return CreateOpenAlBackend(EOpenAlMode::Device, device); }});
        [[fallthrough]];
    case EAudioDeviceRequest::Null:
        attempts.push_back(
            {"OpenAL Soft's null backend", [] { return CreateOpenAlBackend(EOpenAlMode::Null, {}); }});
        // OpenAL Soft picks its backend once per process, so once a failed
        // open has fixed it, asking for "null" changes nothing; its loopback
        // device needs no backend at all.
        attempts.push_back(
            {"an OpenAL loopback device", [] { return CreateOpenAlBackend(EOpenAlMode::Loopback, {}); }});
        [[fallthrough]];
    case EAudioDeviceRequest::Silent:
        attempts.push_back({"silent output", [] { return CreateSilentBackend(); }});
        break;
    }
    return attempts;
}

std::unique_ptr<IAudioBackend> OpenFirstAudioOutput(const std::vector<AudioOutputAttempt>& attempts)
{
    // One line however many outputs were tried: a machine without a sound
    // card falls back on every start, and that is worth knowing, not a
    // screenful of warnings.
    std::string failed;
    for (const AudioOutputAttempt& attempt : attempts)
    {
        std::unique_ptr<IAudioBackend> backend = attempt.open ? attempt.open() : nullptr;
        if (backend)
        {
            if (failed.empty())
                Log::InfoFrom("AudioService", "audio output: {} ({})", attempt.description, backend->Name());
            else
                Log::InfoFrom("AudioService", "audio output: {} ({}); could not open {}", attempt.description,
                              backend->Name(), failed);
            return backend;
        }
        failed += (failed.empty() ? "" : ", ") + attempt.description;
    }
    Log::ErrorFrom("AudioService", "no audio output could be opened (tried {})", failed);
    return nullptr;
}

} // namespace Engine::Detail
