#pragma once

#include <cstdint>

namespace Engine
{

// The process's memory as the system counts it (a soak's growth figure).
class ProcessMemory
{
public:
    // Resident set size in kilobytes; 0 where the system does not say.
    static std::uint64_t ResidentKilobytes();
};

} // namespace Engine
