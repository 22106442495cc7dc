#pragma once

#include "engine/render/Color.h"
#include "engine/render/ShaderId.h"
#include "engine/render/Texture.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// Resolve names once (Material::PropertyToId) and keep the id, as the game's
// water view does for "_RimMin"/"_RimMax".
using PropertyId = int;

enum class EBlendMode
{
    Opaque,
    Transparent, // alpha blended, drawn back to front after opaque geometry
    Additive,    // src * alpha + dst, after opaque geometry
};

enum class ECullMode
{
    Back,
    Front,
    Off,
};

// Draw order bands; lower first. The sky draws after opaque geometry (only
// the pixels left uncovered are shaded) and before transparent effects.
namespace RenderOrder
{
inline constexpr int cGeometry = 2000;
inline constexpr int cSky = 2500;
inline constexpr int cTransparent = 3000;
} // namespace RenderOrder

// A shader plus named properties. Materials are shared by every renderer
// that holds the same std::shared_ptr (recolouring it recolours them all);
// Duplicate() makes an independent copy for one object.
//
// Properties the built-in shaders read (names as the authoring tools write them):
//   "_Color" main colour (white), "_MainTex" main texture (white),
//   "_EmissionColor" (black), "_RimColor" (clear; alpha is its strength),
//   "_RimPower" (3), "_RimMin" (0), "_RimMax" (1), "_HorizonColor" (sky bottom),
//   "_GradientHeight" (sky, 0.5: view elevation where the top colour is reached).
// Any other name can be stored and read back; shaders ignore what they lack.
// A name keeps the type it was first written with: a write of another type
// is reported and refused.
class Material
{
public:
    explicit Material(std::string name, ShaderId shader = BuiltinShader::Lit);

    static PropertyId PropertyToId(std::string_view name);
    static const std::string& PropertyName(PropertyId id);
    static PropertyId ColorId();
    static PropertyId MainTexId();
    static PropertyId EmissionColorId();
    static PropertyId RimMinId();
    static PropertyId RimMaxId();

    // A copy with the same name, shader, state and properties (textures
    // stay shared: they are immutable).
    std::shared_ptr<Material> Duplicate() const;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    ShaderId Shader() const { return mShader; }
    void SetShader(ShaderId shader);

    EBlendMode BlendMode() const { return mBlend; }
    // Also moves the material to the transparent queue (or back to geometry).
    void SetBlendMode(EBlendMode mode);
    ECullMode CullMode() const { return mCull; }
    void SetCullMode(ECullMode mode);
    int RenderQueue() const { return mRenderQueue; }
    void SetRenderQueue(int queue);

    Color GetColor() const { return GetColor(ColorId()); }
    void SetColor(const Color& color) { SetColor(ColorId(), color); }
    TexturePtr MainTexture() const { return GetTexture(MainTexId()); }
    // nullptr clears it (the shader then samples white).
    void SetMainTexture(TexturePtr texture) { SetTexture(MainTexId(), std::move(texture)); }

    void SetColor(PropertyId id, const Color& color);
    void SetFloat(PropertyId id, float value);
    void SetTexture(PropertyId id, TexturePtr texture);
    void SetColor(std::string_view name, const Color& color) { SetColor(PropertyToId(name), color); }
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
    // Unset properties read as the shader defaults listed above, others as
    // black / 0 / none.
    Color GetColor(PropertyId id) const;
    float GetFloat(PropertyId id) const;
    TexturePtr GetTexture(PropertyId id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }
    bool HasProperty(PropertyId id) const;

    // Bumped on every change; the renderer re-uploads uniforms when it moves.
    std::uint64_t Version() const { return mVersion; }

private:
    enum class EType
    {
        Color,
        Float,
        Texture,
    };
    struct Property
    {
        PropertyId id;
        EType type;
        glm::vec4 value;
        TexturePtr texture;
    };
    Property* Find(PropertyId id);
    const Property* Find(PropertyId id) const;
    // Null (reported) when the name already holds another type.
    Property* Slot(PropertyId id, EType type);

    std::string mName;
    ShaderId mShader;
    EBlendMode mBlend = EBlendMode::Opaque;
    ECullMode mCull = ECullMode::Back;
    int mRenderQueue = RenderOrder::cGeometry;
    std::vector<Property> mProperties;
    std::uint64_t mVersion = 1;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace Engine
