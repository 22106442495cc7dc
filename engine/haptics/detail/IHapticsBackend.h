#pragma once

#include "engine/haptics/HapticRumble.h"

#include <memory>
#include <string>

namespace Engine::Detail
{

class IHapticsBackend
{
public:
    virtual ~IHapticsBackend() = default;
    // Whether a device played it.
    virtual bool Rumble(const HapticRumble& rumble) = 0;
    virtual bool HasDevice() const = 0;
    virtual std::string DeviceName() const = 0;
    virtual void Update(float unscaledDeltaSeconds) = 0;
};

// Null when SDL's game-controller subsystem cannot start.
std::unique_ptr<IHapticsBackend> CreateSdlRumbleBackend();

} // namespace Engine::Detail
