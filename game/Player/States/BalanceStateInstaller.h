/*
 * Binds the balance state with the movement settings and touch input each start needs.
 */
#pragma once

#include "game/Player/States/AbstractPlayerMoveStateInstaller.h"
#include "game/Player/States/BalanceState.h"

namespace DefaultNamespace
{

class BalanceStateInstaller final : public AbstractPlayerMoveStateInstaller<BalanceState>
{
};

} // namespace DefaultNamespace
