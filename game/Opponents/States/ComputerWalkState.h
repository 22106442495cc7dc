#pragma once

#include "game/Player/States/AbstractPlayerState.h"

#include "engine/scene/Ref.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class TweenManager;
}

namespace DefaultNamespace
{

class ComputerPlayerController;

// A patrol along the opponent's path: turn to the way ahead, walk, and at
// either end stand, look around, turn about and walk back. The direction
// lives in the path follower, so a patrol interrupted by the player goes on
// the way it was going.
class ComputerWalkState final : public AbstractPlayerState
{
public:
    enum class States
    {
        Idle = 0,
        IdleRotated = 1,
        LookAround = 2,
        LookAroundRotated = 3,
        Walking = 4,
    };
    static constexpr const char* cWalkAnimation = "Walk";
    static constexpr float cTurnDuration = 0.5f;

    void Inject(Engine::Injection& injection) override;
    EPlayerStateKind Kind() const override { return EPlayerStateKind::None; }

    void Start() override;
    void Tick() override;
    void Stop() override;

    States State() const { return state; }
    Engine::ESplineDirection Direction() const { return direction; }

private:
    void RotateToWalkDirection();
    void ResumeWalking();
    void OnEndReached();

    Engine::Ref<ComputerPlayerController> playerController;
    Engine::Ref<Engine::SplineFollower> splineController;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::ESplineDirection direction = Engine::ESplineDirection::Forward;
    Engine::Tween tween;
    States state = States::Idle;
    Engine::ScopedConnection endReached;
    // The frame an end was reached in: the look-around begins on a later one.
    std::uint64_t endReachedFrame = 0;
    bool lookAroundPending = false;
};

} // namespace DefaultNamespace
