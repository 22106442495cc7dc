#pragma once

#include "engine/render/UiMesh.h"
#include "engine/render/UiTexture.h"
#include "engine/scene/Component.h"

#include <glm/vec4.hpp>

#include <cstdint>

namespace Engine
{

class RectTransform;

// What a graphic may need to know about where it is drawn.
struct UiMeshContext
{
    // Canvas units to screen pixels: text rasterises its glyphs at this
    // many pixels per unit so labels stay sharp on every screen.
    float pixelsPerUnit = 1.0f;
};

// Base of everything a canvas draws: a colour, whether it takes touches,
// and a mesh in the space of its object's rect. The canvas caches each
// graphic's mesh and asks for a new one only after SetVerticesDirty(), a
// rect change or a change of pixel density; colour and group alpha are
// applied when batching, so fades never rebuild geometry.
class Graphic : public Component
{
public:
    const glm::vec4& Color() const { return mColor; }
    glm::vec4 BatchTint() const { return Tint() * mStateTint; }
    // A multiplier on top of the colour that controls own (a button's
    // pressed or disabled tint), so it never fights code that sets colours.
    void SetStateTint(const glm::vec4& tint);
    const glm::vec4& StateTint() const { return mStateTint; }
    void SetColor(const glm::vec4& color);
    float Alpha() const { return mColor.a; }
    // Keeps the colour, changes only its alpha.
    void SetAlpha(float alpha);

    // Whether touches can land on this graphic (and be stopped by it).
    bool RaycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool target) { mRaycastTarget = target; }

    virtual const UiTexture* MainTexture() const { return UiTexture::White().get(); }
    // Hit test in rect space; the default is the whole rect.
    virtual bool HitTest(const glm::vec2& local, const UiRect& rect) const { return rect.Contains(local); }

    // Asks for new geometry at the next batch.
    void SetVerticesDirty() { ++mMeshVersion; }
    // Changes whenever the geometry must be rebuilt (a text also counts its
    // glyph atlas being rebuilt).
    virtual std::uint32_t GeometryVersion() const { return mMeshVersion; }
    // Changes whenever the graphic's look changed (geometry or colour).
    std::uint32_t Version() const { return GeometryVersion() + mColorVersion; }

    // The cached mesh for `rect`, rebuilt when stale.
    const UiMesh& Mesh(const UiRect& rect, const UiMeshContext& context);
    RectTransform* Rect() const;

    void Reflect(FieldVisitor& visitor) override;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    // Fills `mesh` (empty on entry) in rect space, colours as multipliers
    // of the graphic's colour.
    virtual void PopulateMesh(UiMesh& mesh, const UiRect& rect, const UiMeshContext& context) = 0;
    // The colour multiplies the mesh when batching; a graphic that bakes
    // part of it into its vertices (labels with coloured tags) asks for new
    // geometry here.
    virtual void OnColorChanged(const glm::vec4& /*before*/, const glm::vec4& /*after*/) {}
    // What batching multiplies the vertices by (the colour by default).
    virtual glm::vec4 Tint() const { return mColor; }

private:
    glm::vec4 mColor{1.0f};
    glm::vec4 mStateTint{1.0f};
    bool mRaycastTarget = true;
    std::uint32_t mMeshVersion = 1;
    std::uint32_t mColorVersion = 0;

    UiMesh mMesh;
    UiRect mBuiltRect;
    float mBuiltPixelsPerUnit = 0.0f;
    std::uint32_t mBuiltVersion = 0;
};

} // namespace Engine
