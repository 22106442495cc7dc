/*
 * Supplies the air attack's trigger and animator tag from a static built on first use.
 */
#include "game/Player/States/AirMeleeState.h"

namespace DefaultNamespace
{

const AbstractMeleeState::AttackModel& AirMeleeState::ShoulderThrowAttack()
{
    static const AttackModel shoulderThrowAttack{"shoulderthrow", "Hurricane Kick"};
    return shoulderThrowAttack;
}

} // namespace DefaultNamespace
