#pragma once

#include "game/Player/States/AbstractAnimatedPassState.h"

#include "engine/scene/Ref.h"

namespace DefaultNamespace
{

class ColliderController;

// The player's slide under a bar: the "slide" clip plays, the capsule
// crouches for the whole ride so it clears the bar, and stands again
// however the slide ends.
class SlideState final : public AbstractAnimatedPassState
{
public:
    void Inject(Engine::Injection& injection) override;
    EPlayerStateKind Kind() const override { return EPlayerStateKind::Slide; }
    bool LerpY() const override { return true; }
    void PlayPlayerAnimation() override;

    void Start() override;
    void Stop() override;

private:
    Engine::Ref<ColliderController> colliderController;
};

} // namespace DefaultNamespace
