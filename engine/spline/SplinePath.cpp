#include "engine/spline/SplinePath.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Assert.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

VL_REGISTER_COMPONENT(SplinePath);

void SplinePath::SetPoints(std::vector<glm::vec3> points, bool closed)
{
    // One point that is no number makes the whole curve's length NaN.
    const bool finite = std::all_of(
        points.begin(), points.end(),
        [](const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); });
    if (!VL_VERIFY(finite, "SplinePath on '{}': points that are not finite refused", Owner().Name()))
        return;
    mPoints = std::move(points);
    mClosed = closed;
    mDirty = true;
    Changed.Invoke();
}

const Spline& SplinePath::Curve() const
{
    if (mDirty)
    {
        mCurve = Spline(mPoints, mClosed);
        mDirty = false;
    }
    return mCurve;
}

float SplinePath::WorldLength() const
{
    // Exact for uniform scale, which paths are authored with; a mirrored
    // path is as long as the original.
    return Curve().Length() * std::abs(GetTransform().LossyScale().x);
}

glm::vec3 SplinePath::WorldPointAt(float relative) const
{
    return GetTransform().TransformPoint(Curve().PointAt(relative));
}

glm::vec3 SplinePath::WorldTangentAt(float relative) const
{
    return glm::normalize(GetTransform().TransformDirection(Curve().TangentAt(relative)));
}

glm::quat SplinePath::WorldOrientationAt(float relative) const
{
    return Math::LookRotation(WorldTangentAt(relative), Math::cUp);
}

float SplinePath::NearestRelativeToWorld(const glm::vec3& worldPoint) const
{
    return Curve().NearestRelative(GetTransform().InverseTransformPoint(worldPoint));
}

void SplinePath::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "points", mPoints);
    Field(visitor, "closed", mClosed);
    // A loader may just have written the points.
    mDirty = true;
}

} // namespace Engine
