#pragma once

#include <cstdint>

namespace Engine
{

// A sound source owned by the audio service. A handle outlives its source
// safely: once the source is destroyed, the service reports the handle as
// invalid, and a slot that is reused gets a new generation.
struct AudioSourceId
{
    std::uint32_t index = 0;
    // 0 means "no source".
    std::uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    friend bool operator==(const AudioSourceId&, const AudioSourceId&) = default;
};

} // namespace Engine
