#pragma once

#include <optional>
#include <string>

namespace Engine
{

// How the console presents one row of a page; every part is optional. A
// display name replaces the registered name on screen (lookups keep the
// registered one), rows of a category are sorted by ascending priority and
// then by registration order, and numbers edited in the console are kept
// within [min, max] and stepped by `increment` (0: the widget's default).
struct DebugPropertyInfo
{
    std::string displayName;
    int sortPriority = 0;
    std::optional<double> min;
    std::optional<double> max;
    double increment = 0.0;

    static DebugPropertyInfo Named(std::string displayName)
    {
        DebugPropertyInfo info;
        info.displayName = std::move(displayName);
        return info;
    }
    static DebugPropertyInfo Range(double min, double max, double increment = 0.0)
    {
        DebugPropertyInfo info;
        info.min = min;
        info.max = max;
        info.increment = increment;
        return info;
    }
};

} // namespace Engine
