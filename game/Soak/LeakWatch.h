#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace DefaultNamespace
{

// Tells a leak from a cost paid once: the counters of each visit of a level
// (by level and route) are kept, and what grew from the visit half way
// through to the last one is a leak. The early visits load templates and
// make things once (a screen's animators on its first show, the shop's
// rows, pools filling up); a leak keeps growing after that. A key needs
// four visits before it is judged.
class LeakWatch
{
public:
    static constexpr std::size_t cCounters = 8;
    using Counters = std::array<std::int64_t, cCounters>;

    void Visit(const std::string& key, const Counters& counters);
    // Growth of counter `index` summed over the keys judged; `where` (when
    // given) lists them as "KEY +N, ...".
    std::int64_t Growth(std::size_t index, std::string* where = nullptr) const;

private:
    std::map<std::string, std::vector<Counters>> mVisits;
};

} // namespace DefaultNamespace
