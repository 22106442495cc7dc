#pragma once

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "game/Player/EPlayerStateKind.h"
#include "library/StateMachine/AbstractState.h"

#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine
{
class Animator;
class Injection;
class Rigidbody;
class World;
} // namespace Engine

namespace DefaultNamespace
{

struct Settings;

// The base of the states that move a character's body: each frame it tells
// the animator how fast the body goes over the ground, so the locomotion
// blend follows whatever the state does to the body.
class AbstractPlayerState : public LibraryOrlix::StateMachine::AbstractState, public IPlayerState
{
public:
    static int AnimatorSpeedKey();

    virtual void Inject(Engine::Injection& injection);

    Engine::Animator* GetAnimator() const { return animator.Get(); }
    Engine::Rigidbody* Body() const { return body.Get(); }
    const std::shared_ptr<Settings>& GetSettings() const { return settings; }

    void Tick() override;
    // The animator's "speed" for a horizontal velocity: 1 at the player's
    // nominal top speed.
    virtual float GetAnimatorSpeed(const glm::vec3& flatVelocity) const;

protected:
    Engine::World& GetWorld() const { return *world; }

private:
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Rigidbody> body;
    std::shared_ptr<Settings> settings;
    Engine::World* world = nullptr;
};

} // namespace DefaultNamespace
