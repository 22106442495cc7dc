#pragma once

#include "game/Player/EPlayerStateKind.h"
#include "library/StateMachine/AbstractState.h"

#include "engine/scene/Ref.h"

#include <memory>

namespace Engine
{
class Animator;
class GameObject;
class Injection;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

// The pose before the level starts: the model turns to face the camera and
// limbers up; when the level gives control it turns back to the body's
// facing.
class WarmUpState final : public LibraryOrlix::StateMachine::AbstractState, public IPlayerState
{
public:
    static constexpr float cTurnBackDuration = 0.4f;

    void Inject(Engine::Injection& injection);
    EPlayerStateKind Kind() const override { return EPlayerStateKind::WarmUp; }

    void Start() override;
    void Stop() override;

private:
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> visuals;
    std::shared_ptr<Engine::TweenManager> tweens;
};

} // namespace DefaultNamespace
