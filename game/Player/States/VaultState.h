#pragma once

#include "game/Player/States/AbstractAnimatedPassState.h"

namespace DefaultNamespace
{

// The player's vault: the "vault" clip plays while the body rides the
// obstacle's carrier, drawn onto it across and in height.
class VaultState final : public AbstractAnimatedPassState
{
public:
    EPlayerStateKind Kind() const override { return EPlayerStateKind::Vault; }
    bool LerpY() const override { return true; }
    void PlayPlayerAnimation() override;
};

} // namespace DefaultNamespace
