#pragma once

#include "engine/audio/AudioOutput.h"

#include <string>

namespace Engine
{

// Copied when the audio service is created.
struct AudioSettings
{
    EAudioDeviceRequest request = EAudioDeviceRequest::Default;
    // OpenAL device to open; empty = the default one.
    std::string deviceName;
    // Folder that resource names are relative to: "Audio/hit" is looked up as
    // <assetRoot>/Audio/hit.wav, then .ogg.
    std::string assetRoot = "assets";
    // One-shot sounds alive at once; the oldest is cut when more are asked for.
    int maxOneShots = 32;
};

} // namespace Engine
