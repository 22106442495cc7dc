/*
 * Stores counter snapshots per key in visit order and compares the last with the middle one.
 */
#include "game/Soak/LeakWatch.h"

#include <fmt/format.h>

namespace DefaultNamespace
{

void LeakWatch::Visit(const std::string& key, const Counters& counters)
{
    mVisits[key].push_back(counters);
}

std::int64_t LeakWatch::Growth(std::size_t index, std::string* where) const
{
    std::int64_t growth = 0;
    for (const auto& [key, visits] : mVisits)
    {
        if (visits.size() < 4 || index >= cCounters)
            continue;
        // With six visits this is the sixth minus the fourth; a fall is skipped below, so it
        // cannot offset another key's growth.
        const std::int64_t grew = visits.back()[index] - visits[visits.size() / 2][index];
        if (grew <= 0)
            continue;
        growth += grew;
        if (where != nullptr)
            *where += fmt::format("{}{} +{}", where->empty() ? "" : ", ", key, grew);
    }
    return growth;
}

} // namespace DefaultNamespace
