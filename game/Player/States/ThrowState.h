#pragma once

#include "game/Opponents/ComputerPlayerController.h"
#include "game/Opponents/Throwable/ThrowableController.h"
#include "game/Player/EPlayerStateKind.h"
#include "library/StateMachine/AbstractState.h"

#include "engine/core/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class Animator;
class Injection;
class Rigidbody;
class TweenManager;
class World;
} // namespace Engine

namespace DefaultNamespace
{

class HumanPlayerController;
class PlayerAnimatorRelay;
class PlayerController;
struct Settings;
namespace Throwable
{
class ThrowableController;
}

// Picks up the throwable the player ran into, turns toward an opponent and
// throws it at the clip's "OnThrow" frame, then hands back to moving. The
// target is the aim assist's (the first opponent in front within range and
// cone); when it finds none, the nearest living opponent within
// aimAssistMaxDistance in front of the player; with none of those the
// throw goes straight ahead.
//
// A throw clip that never raises its event would leave the player holding
// on for good: after cSafetyTimeout seconds of game time the state hands
// back and the object drops.
class ThrowState final : public LibraryOrlix::StateMachine::AbstractState, public IPlayerState
{
public:
    static constexpr float cTurnDuration = 0.2f;
    static constexpr float cSafetyTimeout = 3.0f;
    // Thrown at the target's chest rather than its feet.
    static constexpr float cTargetHeight = 1.0f;

    void Inject(Engine::Injection& injection);

    EPlayerStateKind Kind() const override { return EPlayerStateKind::Throw; }

    Throwable::ThrowableController* ThrowableController() const { return throwableController.Get(); }
    void SetThrowableController(Throwable::ThrowableController* throwable);
    ComputerPlayerController* Target() const { return target.Get(); }

    void Start() override;
    void Tick() override;
    void Stop() override;

private:
    ComputerPlayerController* FallbackTarget() const;
    void OnThrow();

    Engine::Ref<Throwable::ThrowableController> throwableController;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<PlayerAnimatorRelay> playerAnimatorRelay;
    Engine::Ref<Engine::GameObject> throwableContainer;
    Engine::Ref<HumanPlayerController> humanPlayerController;
    std::shared_ptr<Settings> settings;
    Engine::Ref<Engine::Rigidbody> body;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::World* world = nullptr;

    Engine::Ref<ComputerPlayerController> target;
    Engine::Tween turn;
    Engine::ScopedConnection throwConnection;
    float elapsed = 0.0f;
    bool thrown = false;
};

} // namespace DefaultNamespace
