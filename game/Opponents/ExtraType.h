#pragma once

namespace DefaultNamespace
{

// What an opponent's death (or a pick-up) is announced as on the gameplay
// screen and counted as by the career. The values are part of the save
// data's meaning and of authored content: never renumber them.
enum class ExtraType
{
    normal = 0,      // a death without extra
    quietkill = 1,   // killed before it ever saw the player
    multiKill = 2,   // knocked down by another dead opponent's body
    avoidBullet = 3, // the player survived this opponent's shooting
    boomKill = 4,    // killed by a bomb while the level's bomb extra is open
    defend = 5,      // the shield pick-up
    speedUp = 6,     // the shoes pick-up
    atkSpeed = 7,    // the hand-wrap pick-up
};

} // namespace DefaultNamespace
