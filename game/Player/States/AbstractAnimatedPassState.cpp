/*
 * Carries the player along a moving obstacle by storing the body's offset in the frame of the
 * obstacle's Point and writing it back through that frame each late step. Start takes the offset,
 * shrinks the flagged axes to 0 by tween, subscribes to Finish and starts the obstacle. Finish
 * only marks a shared Launch record and sets the exit velocity; LateTick sees the mark and asks
 * for the move state. Stop kills the tweens and gives gravity back. The obstacle must be set
 * before Start, since the ride begins there.
 */
#include "game/Player/States/AbstractAnimatedPassState.h"

#include "game/Obstacles/AbstractAnimatedPassController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Session/Settings.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTweens.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace DefaultNamespace
{

namespace
{
// Below this volume scale a frame is squashed flat and has no inverse.
constexpr float cMinFrameDeterminant = 1e-12f;

// A carrier scaled to 0 on an axis turns the player's offset in its frame
// into NaN, which the pins would then write into the player every frame.
bool Invertible(const Engine::Transform& frame)
{
    // The determinant is the frame's volume scale: (1, 1, 0) gives 0 and is refused, a uniform
    // 0.01 gives 1e-6 and passes. The absolute value lets mirrored frames through, whose
    // determinant is negative.
    const float determinant = glm::determinant(glm::mat3(frame.LocalToWorld()));
    return std::isfinite(determinant) && std::abs(determinant) > cMinFrameDeterminant;
}
} // namespace

void AbstractAnimatedPassState::Inject(Engine::Injection& injection)
{
    injection.Get(animator);
    injection.Get(body);
    injection.Get(settings);
    injection.Get(humanPlayerController);
    injection.Get(tweens);
    world = &injection.GetContainer().GetWorld();
}

AbstractAnimatedPassController* AbstractAnimatedPassState::AnimatedPassController() const
{
    return animatedPassController.Get();
}

void AbstractAnimatedPassState::SetAnimatedPassController(AbstractAnimatedPassController& controller)
{
    animatedPassController = &controller;
}

DefaultNamespace::HumanPlayerController* AbstractAnimatedPassState::HumanPlayerController() const
{
    return humanPlayerController.Get();
}

glm::vec3 AbstractAnimatedPassState::EndVelocity() const
{
    return settings ? settings->vaultEndVelocity : glm::vec3(0.0f);
}

// The player's animation starts before the checks, so it plays even when there turns out to be
// nothing to ride.
void AbstractAnimatedPassState::Start()
{
    PlayPlayerAnimation();
    AbstractAnimatedPassController* controller = animatedPassController.Get();
    Engine::GameObject* point = controller ? controller->Point() : nullptr;
    if (controller == nullptr || point == nullptr || !body.IsValid() || !Invertible(point->GetTransform()))
    {
        // Nothing to ride: the next late step hands back to movement.
        if (point != nullptr && body.IsValid())
            Engine::Log::ErrorFrom("AbstractAnimatedPassState",
                                   "a pass started on a Point squashed flat (scaled to 0)");
        else
            Engine::Log::ErrorFrom("AbstractAnimatedPassState",
                                   "a pass started without an obstacle or its Point");
        // A launch that is already finished sends the first LateTick straight to EndRide, so the
        // change of state is not requested from inside Start.
        isPlaying = true;
        launch = std::make_shared<Launch>();
        launch->finished = true;
        return;
    }
    Engine::Transform& carrier = point->GetTransform();
    // With an unrotated, unscaled carrier at (10, 0, 0) and the body at (10.5, 1, -2), pos is
    // (0.5, 1, -2). The default flags then draw only x to 0, and the player rides 1 above and 2
    // behind the carrier.
    pos = carrier.InverseTransformPoint(body->Position());

    usedGravity = body->UseGravity();
    body->SetUseGravity(false);
    body->SetVelocity({0.0f, 0.0f, 0.0f});
    // The state owns the token and the link holds it weakly, tying the tweens that write into pos
    // to this ride. Stop drops it.
    tweenToken = std::make_shared<int>(0);
    const auto link = Engine::TweenTarget::Guarded(this, std::weak_ptr<const void>(tweenToken));
    if (tweens)
    {
        // Only the heading is used, so the body stays upright. A carrier pointing straight up
        // leaves no heading, and normalizing that would give NaN, so the turn is skipped.
        glm::vec3 forward = carrier.Forward();
        forward.y = 0.0f;
        if (glm::length(forward) > 1e-4f)
            Engine::TweenRigidbodyRotate(*tweens, *body, Engine::Math::LookRotation(glm::normalize(forward)),
                                         cDrawOnDuration);
        const bool flags[3] = {LerpX(), LerpY(), LerpZ()};
        // The tweens change the offset, not the player: LateTick turns it into a position, so
        // drawing on and riding add up without fighting.
        for (int axis = 0; axis < 3; ++axis)
            if (flags[axis])
                tweens
                    ->To<float>([this, axis] { return pos[axis]; },
                                [this, axis](const float& v) { pos[axis] = v; }, 0.0f, cDrawOnDuration)
                    .SetLink(link);
    }

    const float expected = controller->ExpectedDuration();
    // An expected 2.5 s gives a limit of 3.5 s; zero, negative, infinite or NaN lengths get 10 s.
    timeLimit = expected > 0.0f && std::isfinite(expected) ? expected + cOverrunMargin : cUnknownLengthLimit;
    elapsed = 0.0f;
    isPlaying = true;
    // Each start makes its own record, so a finish from an earlier pass cannot end this ride.
    launch = std::make_shared<Launch>();
    launch->body = body;
    launch->player = humanPlayerController;
    launch->point = point;
    launch->endVelocity = EndVelocity();
    // Subscribing comes before Play so that an end reported during that call is not missed. The
    // handler shares ownership of the record and never touches the state.
    launch->connection = controller->Finish.Subscribe([keep = launch] { OnFinish(keep); });
    controller->Play();
}

void AbstractAnimatedPassState::OnFinish(const std::shared_ptr<Launch>& launch)
{
    launch->connection.Disconnect();
    // Marked before the checks below, so the ride ends even when nobody is left to launch.
    launch->finished = true;
    // The player may have died (a bullet mid-vault) or the carrier gone
    // meanwhile: a corpse is not launched.
    DefaultNamespace::HumanPlayerController* player = launch->player.Get();
    if (player == nullptr || player->IsDead() || !launch->body.IsValid() || !launch->point.IsValid())
        return;
    // The direction is taken from the carrier as it stands at the finish, so a carrier that turned
    // on the way launches the player along its new heading.
    launch->body->SetVelocity(launch->point->GetTransform().TransformDirection(launch->endVelocity));
}

void AbstractAnimatedPassState::Tick()
{
    if (isPlaying)
        elapsed += GetWorld().GetTime().DeltaTime();
}

// Once finished is set the body is left alone; a physics step between the finish and the next
// LateTick would otherwise wipe out the launch velocity.
void AbstractAnimatedPassState::PhysicsTick()
{
    // The carrier alone moves the player; a velocity of the body's own
    // would carry it off the path between two pins.
    if (isPlaying && launch && !launch->finished && body.IsValid())
        body->SetVelocity({0.0f, 0.0f, 0.0f});
}

void AbstractAnimatedPassState::LateTick()
{
    if (!isPlaying)
        return;
    AbstractAnimatedPassController* controller = animatedPassController.Get();
    Engine::GameObject* point = controller ? controller->Point() : nullptr;
    // Tested before the failure cases, so a finish in the same frame as a timeout or a lost Point
    // counts as a normal end.
    if (launch->finished)
    {
        EndRide();
        return;
    }
    if (point == nullptr || elapsed > timeLimit)
    {
        const std::string obstacle = controller ? controller->Owner().Description() : std::string("(gone)");
        if (point != nullptr)
            Engine::Log::ErrorFrom("AbstractAnimatedPassState",
                                   "{} never reported the end of its path: the ride is given up", obstacle);
        else
            Engine::Log::ErrorFrom("AbstractAnimatedPassState", "{} went away mid-ride", obstacle);
        // After giving up, a late finish must not launch a player who is already moving freely
        // again.
        launch->connection.Disconnect();
        EndRide();
        return;
    }
    if (DefaultNamespace::HumanPlayerController* player = humanPlayerController.Get())
        player->GetTransform().SetPosition(point->GetTransform().TransformPoint(pos));
}

void AbstractAnimatedPassState::EndRide()
{
    isPlaying = false;
    if (DefaultNamespace::HumanPlayerController* player = humanPlayerController.Get())
        player->TryStartMoveState();
}

// Also serves a ride cut short by another state. The subscription is left in place on purpose of
// the Launch record, while every tween on the body is killed, including the turn begun in Start.
void AbstractAnimatedPassState::Stop()
{
    isPlaying = false;
    if (tweens)
    {
        tweens->KillTweensOf(this);
        if (body.IsValid())
            tweens->KillTweensOf(body.Get());
    }
    tweenToken.reset();
    if (body.IsValid())
        body->SetUseGravity(usedGravity);
}

} // namespace DefaultNamespace
