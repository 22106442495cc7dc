#pragma once

namespace Engine
{

// Runs the haptic pulses at the end of the frame, beside the audio: both
// are output devices that follow real time.
class IHapticsSystem
{
public:
    virtual ~IHapticsSystem() = default;
    virtual void Update(float unscaledSeconds) = 0;
};

} // namespace Engine
