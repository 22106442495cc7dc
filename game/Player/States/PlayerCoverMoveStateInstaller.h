/*
 * Makes the cover state installable through the shared move-state installer template, adding
 * nothing.
 */
#pragma once

#include "game/Player/States/AbstractPlayerMoveStateInstaller.h"
#include "game/Player/States/CoverMoveState.h"

namespace DefaultNamespace
{

class PlayerCoverMoveStateInstaller final : public AbstractPlayerMoveStateInstaller<CoverMoveState>
{
};

} // namespace DefaultNamespace
