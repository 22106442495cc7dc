/*
 * Runs a ledge from the moment a player enters its trigger until the climb clip ends. Start logs
 * authoring problems and links the rig relay's Finish to the ledge's own, so listeners need only
 * know the ledge. OnEnter hands the ledge to the player, Play then moves the rig and fires its
 * trigger, and the clip's end comes back through Finish.
 */
#include "game/Obstacles/EdgeHangController.h"

#include "game/Obstacles/ObstacleAnimatorRules.h"
#include "game/Player/HumanPlayerController.h"
#include "library/Miscellaneous/Relays/ColliderRelay.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(EdgeHangController);

namespace
{
constexpr const char* cClimbTrigger = "climb";
// How far a ledge's x may lean off world x (the cosine of about 2.5°).
constexpr float cAlongWorldX = 0.999f;
} // namespace

void EdgeHangController::Reflect(Engine::FieldVisitor& visitor)
{
    TriggerPlayerController::Reflect(visitor);
    Engine::Field(visitor, "HangPoint", hangPoint);
    Engine::Field(visitor, "Point", point);
    Engine::Field(visitor, "animator", animator);
    Engine::Field(visitor, "relay", relay);
}

// The box is taken from the relay's object when a relay is set, the same choice the base class
// makes about whose contacts count. It is null when that object has no box.
Engine::BoxCollider* EdgeHangController::BoxCollider() const
{
    Engine::GameObject& volume = colliderRelay.IsValid() ? colliderRelay->Owner() : Owner();
    return volume.GetComponent<Engine::BoxCollider>();
}

void EdgeHangController::Start()
{
    std::vector<std::string> problems;
    CheckAuthored(Owner().GetTransform().Root().Owner(), problems);
    // Problems are only logged and the ledge keeps running, so the methods below still test their
    // references.
    for (const std::string& problem : problems)
        Engine::Log::ErrorFrom("EdgeHangController", "{} {}", Owner().Description(), problem);
    // This connection is separate from the base class's private one of the same name, which
    // carries trigger contacts.
    if (relay.IsValid())
        relayConnection = relay->Finish.Subscribe([this] { Finish.Invoke(); });
}

void EdgeHangController::OnEnter(HumanPlayerController& player)
{
    player.TryStartEdgeHangState(*this);
}

void EdgeHangController::Play(const glm::vec3& startPosition)
{
    if (!animator.IsValid())
        return;
    // The rig is moved before the trigger is set, so the climb starts from where the player hangs.
    animator->GetTransform().SetPosition(startPosition);
    if (animator->HasParameter(cClimbTrigger))
        animator->SetTrigger(cClimbTrigger);
}

float EdgeHangController::ExpectedDuration() const
{
    return ObstacleAnimatorRules::PathLength(animator.Get(), cClimbTrigger);
}

void EdgeHangController::CheckAuthored(Engine::GameObject&, std::vector<std::string>& problems) const
{
    if (!hangPoint.IsValid())
        problems.push_back("has no HangPoint: the hanging height and depth are missing");
    if (!point.IsValid())
        problems.push_back("has no Point: the node the climb carries the player on is missing");
    const Engine::BoxCollider* box = BoxCollider();
    if (box == nullptr || !box->IsTrigger())
        problems.push_back("has no box trigger: nothing catches the player, and the shuffle has no range");
    const Engine::Transform& frame = GetTransform();
    // Right may point either way along x, hence the absolute value, but up must point upward: a
    // ledge rolled 180 degrees has up.y = -1 and is reported.
    if (std::abs(frame.Right().x) < cAlongWorldX || frame.Up().y < cAlongWorldX)
        problems.push_back("is not along world x (turn it 0 or 180 degrees about up only): the hanging pull "
                           "moves the player in world y and z");
    if (!animator.IsValid())
    {
        problems.push_back("has no rig animator: the climb never plays and the player would hang for good");
        // The checks below dereference the animator, so they can't run without one.
        return;
    }
    if (point.IsValid() && !point->GetTransform().IsChildOf(animator->GetTransform()))
        problems.push_back("its Point is not below the rig's animator: the climb would not carry it");
    if (!relay.IsValid() || &relay->Owner() != &animator->Owner())
        problems.push_back(
            "has no EdgeHangAnimatorRelay beside its rig's animator: the climb's OnFinish() would "
            "reach no one");
    ObstacleAnimatorRules::Check(animator.Get(), cClimbTrigger, problems);
}

} // namespace DefaultNamespace
