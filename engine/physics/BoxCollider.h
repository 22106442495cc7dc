/*
 * A box-shaped collider whose size setter stores the full edge lengths and then has the shape
 * rebuilt in the physics world, provided the collider is already registered there.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace Engine
{

class BoxCollider final : public Collider
{
    VL_COMPONENT(BoxCollider)
public:
    const glm::vec3& Size() const { return mSize; }
    void SetSize(const glm::vec3& size)
    {
        mSize = size;
        GeometryChanged();
    }
    void Reflect(FieldVisitor& visitor) override
    {
        Collider::Reflect(visitor);
        Field(visitor, "size", mSize);
    }

protected:
    ColliderGeometry Geometry() const override { return ColliderGeometry::Box(mSize, Center()); }

private:
    glm::vec3 mSize{1.0f};
};

} // namespace Engine
