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
    for (std::size_t i = 0; i < attempts.size(); ++i)
    {
        std::unique_ptr<IAudioBackend> backend = attempts[i].open ? attempts[i].open() : nullptr;
        if (backend)
        {
            Log::InfoFrom("AudioService", "audio output: {} ({})", attempts[i].description, backend->Name());
            return backend;
        }
        if (i + 1 < attempts.size())
            Log::WarningFrom("AudioService", "could not open {}; trying {}", attempts[i].description,
                             attempts[i + 1].description);
    }
    Log::ErrorFrom("AudioService", "no audio output could be opened");
    return nullptr;
}

} // namespace Engine::Detail
