#pragma once

namespace DefaultNamespace
{

// Where a career goal stands, as its row on the career screen shows it.
enum class CareerState
{
    UnActive = 0, // nothing claimed and level 1 not reached
    normal = 1,   // some level claimed, the next one not reached
    canGet = 2,   // a reached level waits to be claimed
    max = 3,      // every level claimed
};

} // namespace DefaultNamespace
