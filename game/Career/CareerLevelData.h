#pragma once

namespace DefaultNamespace
{

// One level of a career goal.
struct CareerLevelData
{
    int Level = 0; // 1-based position in the goal's LevelInfo
    int Count = 0; // the counter value that reaches this level
    int Gift = 0;  // gems given when it is claimed

    bool operator==(const CareerLevelData&) const = default;
};

} // namespace DefaultNamespace
