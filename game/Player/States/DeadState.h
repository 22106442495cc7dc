#pragma once

#include "game/Player/States/AbstractPlayerState.h"

#include "engine/scene/Ref.h"

namespace LibraryOrlix::LevelManagement::Model
{
class AbstractLevel;
}

namespace DefaultNamespace
{

// The player lies as a ragdoll; entering it reports the failed level. It
// keeps writing the animator's speed like every body state, harmlessly: the
// animator is off while the ragdoll is on.
class DeadState final : public AbstractPlayerState
{
public:
    void Inject(Engine::Injection& injection) override;
    EPlayerStateKind Kind() const override { return EPlayerStateKind::Dead; }
    void Start() override;

private:
    Engine::Ref<LibraryOrlix::LevelManagement::Model::AbstractLevel> levelController;
};

} // namespace DefaultNamespace
