#pragma once

namespace DefaultNamespace
{

// The goal ids the counters are kept under; the goal catalogue lists the
// goals with these ids, in this order.
class CareerID
{
public:
    static constexpr int level = 1;
    static constexpr int multiKill = 2;
    static constexpr int avoidBullet = 3;
    static constexpr int quietKill = 4;
    static constexpr int bomb = 5;
    static constexpr int defend = 6;
    static constexpr int speed = 7;
    static constexpr int power = 8;
};

} // namespace DefaultNamespace
