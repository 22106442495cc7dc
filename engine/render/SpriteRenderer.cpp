#include "engine/render/SpriteRenderer.h"

#include "engine/render/AssetField.h"

#include "engine/scene/Transform.h"

#include <glm/common.hpp>

#include <algorithm>

namespace Engine
{

std::optional<Bounds> SpriteRenderer::WorldBounds() const
{
    const glm::vec3 scale = glm::abs(GetTransform().LossyScale());
    const float extent = std::max(size.x * scale.x, size.y * scale.y);
    return Bounds::FromCenterSize(GetTransform().Position(), glm::vec3(extent));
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
    glm::vec4 rgba = color.ToVec4();
    Field(visitor, "color", rgba);
    color = {rgba.r, rgba.g, rgba.b, rgba.a};
    Field(visitor, "size", size);
    Field(visitor, "faceCamera", faceCamera);
}

} // namespace Engine
