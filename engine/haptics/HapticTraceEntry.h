#pragma once

#include "engine/haptics/EHapticKind.h"

#include <cstdint>

namespace Engine
{

// One requested pulse, as the haptics service saw it.
struct HapticTraceEntry
{
    // Counts every pulse since start, so a reader can tell if old entries
    // were dropped from the bounded trace.
    std::uint64_t sequence = 0;
    EHapticKind kind = EHapticKind::None;
    // The service's clock (the sum of Update deltas) when it was asked.
    double timeSeconds = 0.0;
    // Whether a device actually played it.
    bool delivered = false;
};

} // namespace Engine
