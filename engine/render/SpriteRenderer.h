#pragma once

#include "engine/render/Bounds.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace Engine
{

// A textured quad of `size` world units at the object's position, tinted by
// `color` (alpha fades it). It turns to face the camera unless faceCamera is
// off, when it lies in the object's local xy plane. Authored with "sprite"
// (a texture path) and "material" (a material path) beside its values.
class SpriteRenderer final : public Component
{
    VL_COMPONENT(SpriteRenderer)
public:
    static constexpr bool cDisallowMultiple = true;

    TexturePtr sprite;
    Color color = Color::White();
    glm::vec2 size{1.0f};
    bool faceCamera = true;
    MaterialPtr material; // none: unlit, alpha blended, textured with `sprite`

    std::optional<Bounds> WorldBounds() const;
    // The material the renderer draws with (made once when none was given).
    const Material& DrawMaterial();

    void Reflect(FieldVisitor& visitor) override;

private:
    MaterialPtr mDefault;
    std::string mSpritePath;
    std::string mMaterialPath;
};

} // namespace Engine
