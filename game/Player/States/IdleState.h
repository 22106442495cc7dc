#pragma once

#include "game/Player/EPlayerStateKind.h"
#include "library/StateMachine/AbstractState.h"

namespace DefaultNamespace
{

// Standing still with no control, right after a revive, until the level
// gives control back.
class IdleState final : public LibraryOrlix::StateMachine::AbstractState, public IPlayerState
{
public:
    EPlayerStateKind Kind() const override { return EPlayerStateKind::Idle; }
};

} // namespace DefaultNamespace
