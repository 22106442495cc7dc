#pragma once

#include "game/Player/States/AbstractMeleeState.h"

namespace DefaultNamespace
{

// The attack in the air, whatever the run before it: a hurricane kick.
class AirMeleeState final : public AbstractMeleeState
{
public:
    static const AttackModel& ShoulderThrowAttack();

    EPlayerStateKind Kind() const override { return EPlayerStateKind::AirMelee; }
    AttackModel GetAttack() override { return ShoulderThrowAttack(); }
};

} // namespace DefaultNamespace
