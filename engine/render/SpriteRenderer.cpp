/*
 * Works out a sprite quad's world box and picks the material it is drawn with. An assigned
 * material is returned untouched; otherwise a default is built on the first request, kept, and
 * given the current sprite whenever that has changed.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/AssetField.h"

#include "engine/scene/Transform.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Engine
{

std::optional<Bounds> SpriteRenderer::WorldBounds() const
{
    const Transform& transform = GetTransform();
    const glm::vec3 scale = transform.LossyScale();
    // The absolute value keeps the half size positive under a mirroring scale.
    const glm::vec2 half = glm::abs(size * glm::vec2(scale.x, scale.y)) * 0.5f;
    const glm::vec3 centre = transform.Position();
    // The box is a cube with the quad's diagonal as its side: a 3 by 4 quad has half diagonal 2.5,
    // so the side is 5.
    if (faceCamera)
    {
        // The quad turns with the camera, roll included: any corner may
        // point along any axis.
        return Bounds::FromCenterSize(centre, glm::vec3(2.0f * glm::length(half)));
    }
    // Lying in the object's plane: the box of its four turned corners.
    const glm::quat rotation = transform.Rotation();
    const glm::vec3 r = rotation * glm::vec3(half.x, 0.0f, 0.0f);
    const glm::vec3 u = rotation * glm::vec3(0.0f, half.y, 0.0f);
    // The corners are the centre plus or minus r plus or minus u, so this sum is their furthest
    // reach along each axis.
    const glm::vec3 extent = glm::abs(r) + glm::abs(u);
    return Bounds::FromMinMax(centre - extent, centre + extent);
}

const Material& SpriteRenderer::DrawMaterial()
{
    if (material)
        return *material;
    if (!mDefault)
    {
        mDefault = std::make_shared<Material>("Sprite", BuiltinShader::Unlit);
        mDefault->SetBlendMode(EBlendMode::Transparent);
        mDefault->SetCullMode(ECullMode::Off);
    }
    if (mDefault->MainTexture() != sprite)
        mDefault->SetMainTexture(sprite);
    return *mDefault;
}

void SpriteRenderer::Reflect(FieldVisitor& visitor)
{
    AssetField(visitor, "sprite", sprite, mSpritePath);
    AssetField(visitor, "material", material, mMaterialPath);
    // The visitor works on a local copy, so the result has to be written back to `color`.
    glm::vec4 rgba = color.ToVec4();
    Field(visitor, "color", rgba);
    color = {rgba.r, rgba.g, rgba.b, rgba.a};
    Field(visitor, "size", size);
    Field(visitor, "faceCamera", faceCamera);
}

} // namespace Engine
