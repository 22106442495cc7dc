#pragma once

#include "game/Player/States/AbstractAnimatedPassState.h"

namespace DefaultNamespace
{

// The player hanging from a zipline's trolley: the ride starts where the
// player grabbed the cable (the trolley is wound there first), the player
// is drawn fully onto the carrier, and the launch off the end uses the
// zipline's own end velocity.
class ZiplineState final : public AbstractAnimatedPassState
{
public:
    EPlayerStateKind Kind() const override { return EPlayerStateKind::Zipline; }
    bool LerpY() const override { return true; }
    bool LerpZ() const override { return true; }
    glm::vec3 EndVelocity() const override;
    void PlayPlayerAnimation() override;

    void Start() override;
    // An opponent within reach is kicked in passing; the ride goes on.
    void Tick() override;
    void Stop() override;
};

} // namespace DefaultNamespace
