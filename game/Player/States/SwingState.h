#pragma once

#include "game/Player/States/AbstractAnimatedPassState.h"

namespace DefaultNamespace
{

// The player's swing: the "swing" clip plays while the body rides the
// obstacle's carrier, drawn onto it across and in height.
class SwingState final : public AbstractAnimatedPassState
{
public:
    EPlayerStateKind Kind() const override { return EPlayerStateKind::Swing; }
    bool LerpY() const override { return true; }
    void PlayPlayerAnimation() override;
};

} // namespace DefaultNamespace
