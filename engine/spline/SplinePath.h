#pragma once

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "engine/spline/Spline.h"

#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace Engine
{

// A spline placed in the scene: control points in this object's local
// space (so moving the object moves the path), open or closed. Followers
// and mesh generators read it; `Changed` tells them when its shape did.
class SplinePath final : public Component
{
    VL_COMPONENT(SplinePath)
public:
    SplinePath() = default;

    const std::vector<glm::vec3>& Points() const { return mPoints; }
    bool Closed() const { return mClosed; }
    void SetPoints(std::vector<glm::vec3> points, bool closed = false);

    // The curve in local space, rebuilt when the points changed.
    const Spline& Curve() const;
    float WorldLength() const;

    glm::vec3 WorldPointAt(float relative) const;
    glm::vec3 WorldTangentAt(float relative) const;
    // Facing along the path (world up kept as far as it can be).
    glm::quat WorldOrientationAt(float relative) const;
    float NearestRelativeToWorld(const glm::vec3& worldPoint) const;
    float NearestRelativeToLocal(const glm::vec3& localPoint) const
    {
        return Curve().NearestRelative(localPoint);
    }

    Event<> Changed;

    void Reflect(FieldVisitor& visitor) override;

private:
    std::vector<glm::vec3> mPoints;
    bool mClosed = false;
    mutable RuntimeOnly<Spline> mCurve;
    mutable RuntimeOnly<bool, true> mDirty;
};

} // namespace Engine
