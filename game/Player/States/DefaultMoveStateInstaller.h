/*
 * Makes the plain running state installable through the shared move-state installer template,
 * adding nothing.
 */
#pragma once

#include "game/Player/States/AbstractPlayerMoveStateInstaller.h"
#include "game/Player/States/DefaultMoveState.h"

namespace DefaultNamespace
{

class DefaultMoveStateInstaller final : public AbstractPlayerMoveStateInstaller<DefaultMoveState>
{
};

} // namespace DefaultNamespace
