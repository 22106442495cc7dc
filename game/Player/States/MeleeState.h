#pragma once

#include "game/Player/States/AbstractMeleeState.h"

namespace DefaultNamespace
{

// The attack on the ground: a flying kick when the player has been running
// for playerRunForKickTime without stopping, otherwise a punch, right and
// left in turn. The alternation is the player's (MeleeAnimationIndex), so it
// carries across attacks and opponents; a kick leaves it where it was.
class MeleeState final : public AbstractMeleeState
{
public:
    static const AttackModel& KickAttack();
    static const AttackModel (&PunchAttacks())[2];

    EPlayerStateKind Kind() const override { return EPlayerStateKind::Melee; }
    AttackModel GetAttack() override;
};

} // namespace DefaultNamespace
