/*
 * Makes the ledge-hanging state installable through the shared move-state installer template,
 * adding nothing.
 */
#pragma once

#include "game/Player/States/AbstractPlayerMoveStateInstaller.h"
#include "game/Player/States/EdgeHangState.h"

namespace DefaultNamespace
{

class EdgeHangStateInstaller final : public AbstractPlayerMoveStateInstaller<EdgeHangState>
{
};

} // namespace DefaultNamespace
