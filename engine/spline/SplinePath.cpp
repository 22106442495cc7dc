#include "engine/spline/SplinePath.h"

#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/scenes/ComponentRegistry.h"

namespace Engine
{

VL_REGISTER_COMPONENT(SplinePath);

void SplinePath::SetPoints(std::vector<glm::vec3> points, bool closed)
{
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
    // Exact for uniform scale, which paths are authored with.
    return Curve().Length() * GetTransform().LossyScale().x;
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
