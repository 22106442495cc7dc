/*
 * Carries a hanging player along a cable by driving a spline follower. Start parks the follower
 * and listens for its end, and OnEnter asks the player to begin the ride. WindSplineToPoint then
 * moves the trolley to the grab point, and Play sets it going from wherever it stands, so the
 * winding has to come before Play. Reaching the end of the path stops the follower and calls
 * OnFinish.
 */
#include "game/Obstacles/ZiplineController.h"

#include "game/Player/HumanPlayerController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplinePath.h"

#include <cmath>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(ZiplineController);

void ZiplineController::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractAnimatedPassController::Reflect(visitor);
    Engine::Field(visitor, "splineController", splineController);
}

void ZiplineController::Start()
{
    AbstractAnimatedPassController::Start();
    if (!splineController.IsValid())
        return;
    // Parked until Play, so the trolley does not leave before a player hangs on it.
    splineController->StopMoving();
    endConnection = splineController->EndReached.Subscribe(
        [this]
        {
            // The reference is tested again because the event can arrive long after Start checked
            // it. The follower halts before OnFinish runs.
            if (splineController.IsValid())
                splineController->StopMoving();
            OnFinish();
        });
}

void ZiplineController::OnEnter(HumanPlayerController& player)
{
    player.TryStartZiplineState(*this);
}

void ZiplineController::Play()
{
    if (splineController.IsValid() && splineController->HasPath())
        splineController->StartMoving();
}

float ZiplineController::ExpectedDuration() const
{
    // Written as not greater than zero so that a NaN speed is refused too, before it is used as a
    // divisor.
    if (!splineController.IsValid() || !splineController->HasPath() || !(splineController->Speed() > 0.0f))
        return 0.0f;
    // Share of the cable still ahead in the direction of travel. On a 20 m cable at speed 5, going
    // forward from 0.25, 0.75 is left, which gives 20 * 0.75 / 5 = 3 seconds.
    const float left = splineController->Direction() == Engine::ESplineDirection::Forward
                           ? 1.0f - splineController->RelativePosition()
                           : splineController->RelativePosition();
    return splineController->Path()->WorldLength() * left / splineController->Speed();
}

void ZiplineController::WindSplineToPoint(const glm::vec3& position)
{
    if (!splineController.IsValid() || !splineController->HasPath())
        return;
    glm::vec3 hands = position;
    // Shifts the feet position up by the offset from Point to the trolley. With the trolley at
    // height 5, Point at 3 and the feet at 2.5, the hands are looked up at 4.5. Without a Point
    // the position is used as it is.
    if (point.IsValid())
        hands += splineController->GetTransform().Position() - point->GetTransform().Position();
    const Engine::SplinePath& path = *splineController->Path();
    // A cable squashed flat (scaled to 0) has no local place for the hands:
    // the trolley stays where it is rather than going to NaN.
    const glm::vec3 local = path.GetTransform().InverseTransformPoint(hands);
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z))
        return;
    const float relative = path.NearestRelativeToLocal(local);
    if (std::isfinite(relative))
        splineController->SetRelativePosition(relative);
}

void ZiplineController::CheckAuthored(Engine::GameObject& root, std::vector<std::string>& problems) const
{
    AbstractAnimatedPassController::CheckAuthored(root, problems);
    if (!splineController.IsValid())
    {
        problems.push_back("has no splineController: nothing carries the player along the cable");
        // The checks below all read the follower, so nothing more can be said without one.
        return;
    }
    const Engine::SplinePath* path = splineController->Path();
    if (path == nullptr || path->Points().size() < 2)
        problems.push_back("its follower has no cable (a spline path of at least two points)");
    else if (path->Closed() || splineController->EndMode() != Engine::ESplineEndMode::Clamp)
        problems.push_back("its cable must be open and clamped: a ride that loops never ends");
    if (!(splineController->Speed() > 0.0f) || !std::isfinite(splineController->Speed()))
        problems.push_back("its follower's speed must be above 0: the ride would never reach the end");
    // Point may be the follower's own object or sit somewhere below it; in both cases it moves
    // with the trolley.
    if (point.IsValid() && !point->GetTransform().IsChildOf(splineController->GetTransform()) &&
        point.Get() != &splineController->Owner())
        problems.push_back("its Point is not carried by the follower: the player would hang still");
}

} // namespace DefaultNamespace
