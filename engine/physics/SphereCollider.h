/*
 * Describes a sphere to the collider base class, from a radius kept here and the base's centre.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{

class SphereCollider final : public Collider
{
    VL_COMPONENT(SphereCollider)
public:
    float Radius() const { return mRadius; }
    void SetRadius(float radius)
    {
        mRadius = radius;
        // Called after the store, so Geometry() already returns the new radius.
        GeometryChanged();
    }
    void Reflect(FieldVisitor& visitor) override
    {
        Collider::Reflect(visitor);
        Field(visitor, "radius", mRadius);
    }

protected:
    ColliderGeometry Geometry() const override { return ColliderGeometry::Sphere(mRadius, Center()); }

private:
    float mRadius = 0.5f;
};

} // namespace Engine
