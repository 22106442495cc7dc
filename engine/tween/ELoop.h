#pragma once

#include <cstdint>

namespace Engine
{

// How a looping tween starts its next loop: from the start again, or by
// playing the previous loop backwards (back and forth).
enum class ELoop : std::uint8_t
{
    Restart,
    Yoyo,
};

} // namespace Engine
