/*
 * Keeps a graphic's colour and its cached mesh. Colour and geometry have separate version
 * counters: setters bump the colour one, which lets a fade leave the mesh alone, while Mesh
 * compares the geometry version, rect and pixel density with those of the last build.
 */
#include "engine/ui/canvas/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"

namespace Engine
{

void Graphic::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "color", mColor);
    Field(visitor, "raycastTarget", mRaycastTarget);
    // Visiting can change the fields without passing through the setters, so both versions are
    // bumped here.
    ++mColorVersion;
    SetVerticesDirty();
}

void Graphic::SetColor(const glm::vec4& color)
{
    if (color == mColor)
        return;
    const glm::vec4 before = mColor;
    mColor = color;
    ++mColorVersion;
    OnColorChanged(before, color);
}

void Graphic::SetStateTint(const glm::vec4& tint)
{
    if (tint == mStateTint)
        return;
    mStateTint = tint;
    ++mColorVersion;
}

void Graphic::SetAlpha(float alpha)
{
    SetColor({mColor.r, mColor.g, mColor.b, alpha});
}

RectTransform* Graphic::Rect() const
{
    return Owner().GetComponent<RectTransform>();
}

const UiMesh& Graphic::Mesh(const UiRect& rect, const UiMeshContext& context)
{
    const std::uint32_t version = GeometryVersion();
    if (mBuiltVersion != version || !(mBuiltRect == rect) || mBuiltPixelsPerUnit != context.pixelsPerUnit)
    {
        mMesh.Clear();
        PopulateMesh(mMesh, rect, context);
        // Read again because filling the mesh can itself change the version; the earlier value
        // would force another rebuild next time.
        mBuiltVersion = GeometryVersion();
        mBuiltRect = rect;
        mBuiltPixelsPerUnit = context.pixelsPerUnit;
    }
    return mMesh;
}

} // namespace Engine
