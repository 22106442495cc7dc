/*
 * Links a cover wall's trigger to the player's cover state and works out where a hop around either
 * end lands. Awake settles which box and body are used, and the positions are then computed from
 * the box, the settings and the wall's transform on each call, so they follow a wall that has been
 * pushed. HoldsVisit decides whether the player still counts as being in the volume.
 */
#include "game/Obstacles/CoverController.h"

#include "game/Player/ColliderController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Player/States/CoverMoveState.h"
#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(CoverController);

void CoverController::Reflect(Engine::FieldVisitor& visitor)
{
    TriggerPlayerController::Reflect(visitor);
    Engine::Field(visitor, "boxCollider", boxCollider);
    Engine::Field(visitor, "body", body);
    Engine::Field(visitor, "movable", movable);
    Engine::Field(visitor, "useTransformedJoystickForBreakOut", useTransformedJoystickForBreakOut);
    Engine::Field(visitor, "transitionToLeft", transitionToLeft);
    Engine::Field(visitor, "transitionToRight", transitionToRight);
}

void CoverController::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
}

void CoverController::Awake()
{
    // Authored references win, and the object's own components fill only the empty ones. This has
    // to come before the checks below, which would otherwise report walls that rely on the
    // fallback.
    if (!boxCollider.IsValid())
        if (auto* own = Owner().GetComponent<Engine::BoxCollider>())
            boxCollider = Engine::Ref<Engine::BoxCollider>(*own);
    if (!body.IsValid())
        if (auto* own = Owner().GetComponent<Engine::Rigidbody>())
            body = Engine::Ref<Engine::Rigidbody>(*own);
    if (!boxCollider.IsValid())
        Engine::Log::ErrorFrom("CoverController", "{} has no box: its cover has no length",
                               Owner().Description());
    // A fixed wall may lack a body; only a movable one is reported.
    if (movable && !body.IsValid())
        Engine::Log::ErrorFrom("CoverController", "{} is movable but has no body: it cannot be pushed",
                               Owner().Description());
}

glm::vec3 CoverController::BreakOutOffset() const
{
    return settings ? settings->coverBreakOutPositionOffset : glm::vec3(0.0f);
}

float CoverController::BreakOutXOffset() const
{
    return boxCollider.IsValid() ? boxCollider->Size().x * 0.5f : 0.0f;
}

glm::vec3 CoverController::BaseBreakOutPosition() const
{
    const glm::vec3 centre = boxCollider.IsValid() ? boxCollider->Center() : glm::vec3(0.0f);
    // Only the depth offset is added here, in the wall's local space; the sideways one is left to
    // the left and right variants.
    return centre + glm::vec3(0.0f, 0.0f, BreakOutOffset().z);
}

glm::vec3 CoverController::BreakOutPositionRight() const
{
    const Engine::Transform& wall = GetTransform();
    // The box's half length goes through the transform, while the sideways offset is added
    // afterwards in world space along the wall's right. For an unrotated, unscaled wall at the
    // origin with a centred box of length 4 and an offset of 0.5, the landing x is 2 + 0.5 = 2.5;
    // the left variant mirrors it to -2.5.
    return wall.TransformPoint(BaseBreakOutPosition() + glm::vec3(BreakOutXOffset(), 0.0f, 0.0f)) +
           wall.Right() * BreakOutOffset().x;
}

glm::vec3 CoverController::BreakOutPositionLeft() const
{
    const Engine::Transform& wall = GetTransform();
    return wall.TransformPoint(BaseBreakOutPosition() - glm::vec3(BreakOutXOffset(), 0.0f, 0.0f)) -
           wall.Right() * BreakOutOffset().x;
}

bool CoverController::UseTransformedJoystickForBreakOut() const
{
    if (useTransformedJoystickForBreakOut)
        return true;
    // The limit is inclusive: with 50, a yaw of 130 is exactly 50 away from 180 and forces the
    // wall's frame, while 150 is only 30 away and does not.
    const float maxAngle = settings ? settings->coverMaxAngleUntilForcedTransformJoystick : 50.0f;
    const float yaw = Engine::Math::Yaw(GetTransform().Rotation());
    return std::abs(yaw - 180.0f) >= maxAngle;
}

void CoverController::OnEnter(HumanPlayerController& player)
{
    player.TryStartCover(*this);
}

void CoverController::OnExit(HumanPlayerController& player)
{
    player.TryStopCover(*this);
}

bool CoverController::HoldsVisit(const HumanPlayerController& player) const
{
    // A dead player's capsule went with the ragdoll: that exit is real.
    if (!boxCollider.IsValid() || player.IsDead())
        return false;
    // The hop around an end always carries the player out of the volume;
    // the hop itself ends the cover (and may go on to the neighbour).
    if (player.StateMachine() != nullptr)
        if (const auto* cover = dynamic_cast<const CoverMoveState*>(player.StateMachine()->CurrentState());
            cover && cover->CoverController() == this && cover->IsAnimatingBreakOut())
            return true;
    const ColliderController* capsule = player.GetColliderController();
    // Without a capsule the radius is 0, so the footprint shrinks to the player's position.
    const float radius = capsule && capsule->Capsule()
                             ? capsule->Capsule()->Radius() * capsule->GetTransform().LossyScale().x
                             : 0.0f;
    // Subtracting the box centre makes the position relative to the middle of the box, so one
    // absolute comparison covers both ends of an axis.
    const glm::vec3 local =
        boxCollider->GetTransform().InverseTransformPoint(player.GetTransform().Position()) -
        boxCollider->Center();
    const glm::vec3 half = boxCollider->Size() * 0.5f;
    // Height is left out, so a lowered capsule cannot end the visit. With a box 4 long and a
    // radius of 0.3, the visit holds up to 2.3 from the centre along x.
    return std::abs(local.x) <= half.x + radius && std::abs(local.z) <= half.z + radius;
}

} // namespace DefaultNamespace
