/*
 * A capsule-shaped collider that keeps radius, height and direction as plain fields. Each setter
 * stores its value and then calls GeometryChanged, so a registered collider gets a new world shape
 * built from all three fields by Geometry().
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{

// Height is the full height, caps included; direction 0 = x, 1 = y, 2 = z.
class CapsuleCollider final : public Collider
{
    VL_COMPONENT(CapsuleCollider)
public:
    float Radius() const { return mRadius; }
    void SetRadius(float radius)
    {
        mRadius = radius;
        GeometryChanged();
    }
    float Height() const { return mHeight; }
    void SetHeight(float height)
    {
        mHeight = height;
        GeometryChanged();
    }
    int Direction() const { return mDirection; }
    void SetDirection(int direction)
    {
        // Values outside 0..2 become 1, the y axis: both -1 and 3 select y, while 2 is kept as z.
        mDirection = direction < 0 || direction > 2 ? 1 : direction;
        GeometryChanged();
    }
    void Reflect(FieldVisitor& visitor) override
    {
        Collider::Reflect(visitor);
        Field(visitor, "radius", mRadius);
        Field(visitor, "height", mHeight);
        Field(visitor, "direction", mDirection);
    }

protected:
    ColliderGeometry Geometry() const override
    {
        return ColliderGeometry::Capsule(mRadius, mHeight, static_cast<EAxis>(mDirection), Center());
    }

private:
    float mRadius = 0.5f;
    float mHeight = 2.0f;
    std::int32_t mDirection = 1;
};

} // namespace Engine
