#include "game/Player/States/MeleeState.h"

// PlayerController's inline accessors need these complete.
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RigSkin.h"

#include "game/Player/HumanPlayerController.h"
#include "game/Session/Settings.h"

#include <limits>

namespace DefaultNamespace
{

const AbstractMeleeState::AttackModel& MeleeState::KickAttack()
{
    static const AttackModel kickAttack{"melee1", "Flying Kick"};
    return kickAttack;
}

const AbstractMeleeState::AttackModel (&MeleeState::PunchAttacks())[2]
{
    static const AttackModel punchAttacks[2] = {{"melee2", "Punch 1"}, {"melee3", "Punch 2"}};
    return punchAttacks;
}

AbstractMeleeState::AttackModel MeleeState::GetAttack()
{
    DefaultNamespace::HumanPlayerController* player = HumanPlayerController();
    if (player == nullptr)
        return PunchAttacks()[0];
    const float kickTime = GetSettings() ? GetSettings()->playerRunForKickTime : 1.0f;
    if (player->RunningTotalTime() >= kickTime)
        return KickAttack();
    const int index = player->MeleeAnimationIndex();
    // Its parity picks the punch; at the top of the int range it goes on at
    // 0, which is the parity that follows (the top is odd).
    player->SetMeleeAnimationIndex(index == std::numeric_limits<int>::max() ? 0 : index + 1);
    return PunchAttacks()[static_cast<unsigned>(index) % 2u];
}

} // namespace DefaultNamespace
