#pragma once

#include "game/Player/EPlayerStateKind.h"
#include "library/StateMachine/AbstractState.h"

#include "engine/core/Event.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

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

class AbstractAnimatedPassController;
class HumanPlayerController;
struct Settings;

// The player riding an obstacle's carrier (`Point`) along its path without
// steering: drawn onto the carrier within 0.2 s on the axes the pass flags
// (the others keep the offset the player entered with), pinned to it after
// animation every frame, and launched with EndVelocity (in the carrier's
// frame) when the obstacle reports the end of its path, after which the
// next late step hands back to movement.
//
// While riding, the body floats (no gravity, no velocity of its own) so
// the physics steps between two pins neither drop it nor carry it off the
// path. Content that never reports the end (a clip without OnFinish, a
// destroyed obstacle) cannot keep the player: the ride gives up after the
// path's expected length and a margin, and returns the player to movement.
class AbstractAnimatedPassState : public LibraryOrlix::StateMachine::AbstractState, public IPlayerState
{
public:
    static constexpr float cDrawOnDuration = 0.2f;
    // How much longer than its expected length a ride may take, and the
    // limit when the obstacle cannot tell its length.
    static constexpr float cOverrunMargin = 1.0f;
    static constexpr float cUnknownLengthLimit = 10.0f;

    virtual void Inject(Engine::Injection& injection);

    AbstractAnimatedPassController* AnimatedPassController() const;
    void SetAnimatedPassController(AbstractAnimatedPassController& controller);

    Engine::Animator* GetAnimator() const { return animator.Get(); }
    Engine::Rigidbody* Body() const { return body.Get(); }
    DefaultNamespace::HumanPlayerController* HumanPlayerController() const;
    bool IsPlaying() const { return isPlaying; }

    void Start() override;
    void Tick() override;
    void PhysicsTick() override;
    void LateTick() override;
    void Stop() override;

    virtual bool LerpX() const { return true; }
    virtual bool LerpY() const { return false; }
    virtual bool LerpZ() const { return false; }
    // The launch at the end of the path, in the carrier's frame.
    virtual glm::vec3 EndVelocity() const;
    virtual void PlayPlayerAnimation() {}

protected:
    const std::shared_ptr<Settings>& GetSettings() const { return settings; }
    Engine::World& GetWorld() const { return *world; }

private:
    // What the obstacle's Finish acts on. A pass replaced before its
    // obstacle finishes stays subscribed (the launch still applies to the
    // living player), so this outlives the state.
    struct Launch
    {
        Engine::Ref<Engine::Rigidbody> body;
        Engine::Ref<DefaultNamespace::HumanPlayerController> player;
        Engine::Ref<Engine::GameObject> point;
        glm::vec3 endVelocity{0.0f};
        Engine::Connection connection;
        bool finished = false;
    };
    static void OnFinish(const std::shared_ptr<Launch>& launch);
    void EndRide();

    Engine::Ref<AbstractAnimatedPassController> animatedPassController;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Rigidbody> body;
    Engine::Ref<DefaultNamespace::HumanPlayerController> humanPlayerController;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::World* world = nullptr;

    std::shared_ptr<Launch> launch;
    std::shared_ptr<int> tweenToken;
    glm::vec3 pos{0.0f};
    bool isPlaying = false;
    bool usedGravity = true;
    float elapsed = 0.0f;
    float timeLimit = cUnknownLengthLimit;
};

} // namespace DefaultNamespace
