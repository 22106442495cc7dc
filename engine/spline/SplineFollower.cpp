/*
 * Moves an object along a path by keeping one number, the relative position from 0 to 1, and
 * writing the transform from it. Update turns speed and frame time into a step of that number,
 * wraps or clamps it at the ends, places the object and only then raises EndReached. Setting the
 * path or the position goes through the same Place, and also forgets any recorded arrival.
 */
#include "engine/spline/SplineFollower.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Assert.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

VL_REGISTER_COMPONENT(SplineFollower);

void SplineFollower::SetPath(SplinePath* path)
{
    mPath = Ref<SplinePath>(path);
    // The relative position carries over to the new path, but an arrival on the old one must not
    // silence the next.
    mAtEnd = EEnd::None;
    if (path)
        Place();
}

SplinePath* SplineFollower::Path() const
{
    return mPath.Get();
}

void SplineFollower::SetSpeed(float unitsPerSecond)
{
    if (VL_VERIFY(std::isfinite(unitsPerSecond) && unitsPerSecond >= 0.0f,
                  "SplineFollower: speed {} must be finite and not negative (use the direction to go back)",
                  unitsPerSecond))
        mSpeed = unitsPerSecond;
}

void SplineFollower::SetRelativePosition(float relative)
{
    if (!VL_VERIFY(std::isfinite(relative), "SplineFollower: relative position {} must be finite", relative))
        return;
    mRelative = std::clamp(relative, 0.0f, 1.0f);
    // Raises no event itself. A moving clamped follower set to the end it heads for reports an
    // arrival at its next Update.
    mAtEnd = EEnd::None;
    Place();
}

glm::quat SplineFollower::OrientationAt(float relative) const
{
    const SplinePath* path = Path();
    if (!path)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat facing = path->WorldOrientationAt(relative);
    if (mDirection == ESplineDirection::Forward)
        return facing;
    return glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)) * facing;
}

void SplineFollower::Place()
{
    const SplinePath* path = Path();
    if (!path)
        return;
    Transform& transform = GetTransform();
    if (mRotateObject)
        transform.SetPositionAndRotation(path->WorldPointAt(mRelative), OrientationAt(mRelative));
    else
        transform.SetPosition(path->WorldPointAt(mRelative));
}

void SplineFollower::OnEnable()
{
    Place();
}

void SplineFollower::Update()
{
    SplinePath* path = Path();
    if (!mMoving || !path)
        return;
    const float length = path->WorldLength();
    // Written as a negated comparison so that a NaN length is rejected too.
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    // World units become a share of the path: speed 5 for 0.02 s on a path of length 10 gives
    // 0.01.
    const float step = mSpeed * GetWorld().GetTime().DeltaTime() / length;
    if (!std::isfinite(step))
        return;
    const bool forward = mDirection == ESplineDirection::Forward;
    const float target = forward ? 1.0f : 0.0f;
    float next = mRelative + (forward ? step : -step);
    int arrivals = 0;
    const bool closed = path->Closed();
    if (mEndMode == ESplineEndMode::Loop || closed)
    {
        if (next > 1.0f || next < 0.0f)
        {
            // A fast follower or a long frame may go round more than once;
            // each pass over the end is a wrap of its own.
            const float laps = std::floor(next);
            // Going forward, next = 2.3 gives 2 laps and leaves 0.3; going backward, -0.2 floors
            // to -1, which is one wrap and leaves 0.8. The cap bounds the number of events raised
            // in one frame.
            arrivals = static_cast<int>(std::min(std::abs(laps), 1000.0f));
            next -= laps;
        }
    }
    else if (forward ? next >= 1.0f : next <= 0.0f)
    {
        // Which end matters: one frame may take a follower parked at one end
        // all the way to the other.
        const EEnd end = forward ? EEnd::Last : EEnd::First;
        next = target;
        arrivals = mAtEnd == end ? 0 : 1;
        mAtEnd = end;
    }
    else
        mAtEnd = EEnd::None;
    mRelative = next;
    Place();
    // A handler may destroy or disable this follower, so both are checked before each further
    // event. IsValid must be tested first, because IsActiveAndEnabled reads this object.
    const Ref<SplineFollower> self(this);
    for (int i = 0; i < arrivals && self.IsValid() && IsActiveAndEnabled(); ++i)
        EndReached.Invoke();
}

void SplineFollower::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "path", mPath);
    Field(visitor, "speed", mSpeed);
    Field(visitor, "direction", mDirection);
    Field(visitor, "endMode", mEndMode);
    Field(visitor, "relativePosition", mRelative);
    Field(visitor, "moving", mMoving);
    Field(visitor, "rotateObject", mRotateObject);
}

} // namespace Engine
