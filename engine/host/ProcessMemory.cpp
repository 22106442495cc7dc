/*
 * Gets the resident page count from procfs and scales it to kilobytes, giving 0 if the file cannot
 * be opened or parsed.
 */
#include "engine/host/ProcessMemory.h"

#include <cstdio>
#include <unistd.h>

namespace Engine
{

std::uint64_t ProcessMemory::ResidentKilobytes()
{
    // statm: total and resident size in pages.
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr)
        return 0;
    unsigned long long total = 0, resident = 0;
    const int read = std::fscanf(file, "%llu %llu", &total, &resident);
    std::fclose(file);
    if (read != 2)
        return 0;
    const long page = ::sysconf(_SC_PAGESIZE);
    // Multiplying first keeps precision: 3 pages of 4096 bytes give 12.
    return resident * static_cast<std::uint64_t>(page > 0 ? page : 4096) / 1024;
}

} // namespace Engine
