#pragma once

#include "game/Player/States/AbstractPlayerState.h"

namespace DefaultNamespace
{

// The common base of an opponent's states. They drive an opponent, not the
// player, so the player's request rules never see their kind.
class AbstractComputerState : public AbstractPlayerState
{
public:
    EPlayerStateKind Kind() const override { return EPlayerStateKind::None; }
};

} // namespace DefaultNamespace
