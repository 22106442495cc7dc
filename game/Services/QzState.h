#pragma once

namespace DefaultNamespace
{

// Whether a channel package is a test build or the store build.
struct QzState
{
    static constexpr int test = 0;
    static constexpr int normal = 1;
};

} // namespace DefaultNamespace
