#pragma once

#include "engine/audio/AudioSettings.h"
#include "engine/audio/detail/IAudioBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Detail
{

struct AudioOutputAttempt
{
    std::string description;
    std::function<std::unique_ptr<IAudioBackend>()> open;
};

// The attempts for a request, best first; the last one never fails.
std::vector<AudioOutputAttempt> AudioOutputAttemptsFor(const AudioSettings& settings);

// Runs the attempts in order and returns the first backend that opened,
// logging each fall-back. Null only if every attempt failed.
std::unique_ptr<IAudioBackend> OpenFirstAudioOutput(const std::vector<AudioOutputAttempt>& attempts);

} // namespace Engine::Detail
