/*
 * Builds the quads or the fan that show a sprite, or a plain rect without one, in the element's
 * rect. Setters store a value and mark the vertices dirty; PopulateMesh then picks the builder for
 * the image type. The builders cut positions and texture coordinates by the same fractions, so a
 * partly filled image reveals its art instead of squeezing it. Vertices are emitted white.
 */
#include "engine/ui/canvas/UiImage.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine
{

VL_REGISTER_COMPONENT(UiImage);

void UiImage::Reflect(FieldVisitor& visitor)
{
    Graphic::Reflect(visitor);
    Field(visitor, "sprite", mSprite);
    Field(visitor, "type", mType);
    Field(visitor, "fillMethod", mFillMethod);
    Field(visitor, "fillOrigin", mFillOrigin);
    Field(visitor, "fillAmount", mFillAmount);
    Field(visitor, "fillClockwise", mFillClockwise);
    Field(visitor, "preserveAspect", mPreserveAspect);
}

void UiImage::SetSprite(SpritePtr sprite, std::string path)
{
    mSprite = Asset<Sprite>(std::move(path), std::move(sprite));
    SetVerticesDirty();
}

void UiImage::SetSprite(const Asset<Sprite>& sprite)
{
    mSprite = sprite;
    SetVerticesDirty();
}

void UiImage::SetType(EImageType type)
{
    mType = type;
    SetVerticesDirty();
}

void UiImage::SetFillMethod(EFillMethod method)
{
    mFillMethod = method;
    SetVerticesDirty();
}

void UiImage::SetFillOrigin(int origin)
{
    mFillOrigin = origin;
    SetVerticesDirty();
}

void UiImage::SetFillAmount(float amount)
{
    // A progress of 0/0 is no progress; NaN would reach the vertices.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    // Compared after clamping, so a bar that keeps reporting the same progress, or any value above
    // 1, causes no rebuild.
    if (amount == mFillAmount)
        return;
    mFillAmount = amount;
    SetVerticesDirty();
}

void UiImage::SetFillClockwise(bool clockwise)
{
    mFillClockwise = clockwise;
    SetVerticesDirty();
}

void UiImage::SetPreserveAspect(bool preserve)
{
    mPreserveAspect = preserve;
    SetVerticesDirty();
}

void UiImage::SetNativeSize()
{
    if (const Sprite* sprite = GetSprite())
        if (RectTransform* rect = Rect())
        {
            // Goes through the size setters rather than the size delta, so the result is right
            // under stretched anchors as well.
            rect->SetWidth(sprite->Size().x);
            rect->SetHeight(sprite->Size().y);
        }
}

const UiTexture* UiImage::MainTexture() const
{
    const Sprite* sprite = GetSprite();
    return sprite ? sprite->Texture() : UiTexture::White().get();
}

void UiImage::PopulateMesh(UiMesh& mesh, const UiRect& rect, const UiMeshContext& /*context*/)
{
    switch (mType)
    {
    case EImageType::Simple:
        AddSimple(mesh, rect);
        break;
    case EImageType::Sliced:
        // AddSliced uses the sprite without a null check, so this test must stay in front of it.
        if (GetSprite() && GetSprite()->HasBorder())
            AddSliced(mesh, rect);
        else
            AddSimple(mesh, rect);
        break;
    case EImageType::Filled:
        AddFilled(mesh, rect);
        break;
    }
}

namespace
{
glm::vec2 UvMinOf(const Sprite* sprite)
{
    // The whole texture, with v = 1 at the bottom to match the flipped v of Sprite::UvMin.
    return sprite ? sprite->UvMin() : glm::vec2(0.0f, 1.0f);
}
glm::vec2 UvMaxOf(const Sprite* sprite)
{
    return sprite ? sprite->UvMax() : glm::vec2(1.0f, 0.0f);
}
} // namespace

void UiImage::AddSimple(UiMesh& mesh, const UiRect& rect) const
{
    UiRect drawn = rect;
    const Sprite* sprite = GetSprite();
    // The size checks keep both aspect divisions away from zero; a degenerate sprite or rect is
    // drawn stretched.
    if (mPreserveAspect && sprite && sprite->Size().x > 0.0f && sprite->Size().y > 0.0f && rect.size.y > 0.0f)
    {
        const float spriteAspect = sprite->Size().x / sprite->Size().y;
        const float rectAspect = rect.size.x / rect.size.y;
        glm::vec2 size = rect.size;
        // Shrinks the side that has room to spare: a 200x100 sprite (aspect 2) in a 100x100 rect
        // becomes 100x50, centred.
        if (spriteAspect > rectAspect)
            size.y = size.x / spriteAspect;
        else
            size.x = size.y * spriteAspect;
        drawn = {rect.Center() - size * 0.5f, size};
    }
    mesh.AddQuad(drawn, UvMinOf(sprite), UvMaxOf(sprite), glm::vec4(1.0f));
}

void UiImage::AddSliced(UiMesh& mesh, const UiRect& rect) const
{
    const Sprite* sprite = GetSprite();
    const glm::vec4 border = sprite->Border(); // left, bottom, right, top
    const glm::vec2 uvMin = sprite->UvMin();
    const glm::vec2 uvMax = sprite->UvMax();
    const glm::vec2 size = sprite->Size();

    // Borders shrink together when the rect is smaller than both of them.
    glm::vec4 edge = border;
    // Borders of 30 and 30 in a rect 40 wide scale by 2/3 to 20 each, which leaves no middle. The
    // second test avoids dividing by zero when both borders are zero.
    const float sx =
        edge.x + edge.z > rect.size.x && edge.x + edge.z > 0.0f ? rect.size.x / (edge.x + edge.z) : 1.0f;
    const float sy =
        edge.y + edge.w > rect.size.y && edge.y + edge.w > 0.0f ? rect.size.y / (edge.y + edge.w) : 1.0f;
    edge.x *= sx;
    edge.z *= sx;
    edge.y *= sy;
    edge.w *= sy;

    const float xs[4] = {rect.XMin(), rect.XMin() + edge.x, rect.XMax() - edge.z, rect.XMax()};
    const float ys[4] = {rect.YMin(), rect.YMin() + edge.y, rect.YMax() - edge.w, rect.YMax()};
    const glm::vec2 duv = uvMax - uvMin;
    // Uses the full border, not the shrunken edge, so a squeezed corner still shows all of its
    // art.
    const float us[4] = {uvMin.x, uvMin.x + duv.x * border.x / size.x, uvMax.x - duv.x * border.z / size.x,
                         uvMax.x};
    const float vs[4] = {uvMin.y, uvMin.y + duv.y * border.y / size.y, uvMax.y - duv.y * border.w / size.y,
                         uvMax.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
        {
            const UiRect cell = UiRect::FromMinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]});
            // Drops cells without area, such as those of a zero border or a middle that the
            // borders have used up.
            if (cell.size.x <= 0.0f || cell.size.y <= 0.0f)
                continue;
            mesh.AddQuad(cell, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, glm::vec4(1.0f));
        }
}

void UiImage::AddFilled(UiMesh& mesh, const UiRect& rect) const
{
    const Sprite* sprite = GetSprite();
    const glm::vec2 uvMin = UvMinOf(sprite);
    const glm::vec2 uvMax = UvMaxOf(sprite);
    if (mFillAmount <= 0.0f)
        return;
    if (mFillMethod == EFillMethod::Radial360)
    {
        // A full circle is just the rect, so one quad replaces the fan.
        if (mFillAmount >= 1.0f)
            mesh.AddQuad(rect, uvMin, uvMax, glm::vec4(1.0f));
        else
            AddRadial(mesh, rect, uvMin, uvMax);
        return;
    }
    const int axis = mFillMethod == EFillMethod::Horizontal ? 0 : 1;
    // Origin 1 fills from the right (horizontal) or the top (vertical).
    const bool fromMax = mFillOrigin == 1;
    glm::vec2 lo = rect.Min(), hi = rect.Max();
    glm::vec2 ulo = uvMin, uhi = uvMax;
    // An amount of 0.25 on a rect 200 wide draws 50 units and the matching quarter of the texture
    // span.
    const float length = rect.size[axis] * mFillAmount;
    const float uvLength = (uvMax[axis] - uvMin[axis]) * mFillAmount;
    if (fromMax)
    {
        // The far edge stays fixed and the near one moves, for the position and the texture alike.
        lo[axis] = hi[axis] - length;
        ulo[axis] = uhi[axis] - uvLength;
    }
    else
    {
        hi[axis] = lo[axis] + length;
        uhi[axis] = ulo[axis] + uvLength;
    }
    mesh.AddQuad(UiRect::FromMinMax(lo, hi), ulo, uhi, glm::vec4(1.0f));
}

void UiImage::AddRadial(UiMesh& mesh, const UiRect& rect, const glm::vec2& uvMin,
                        const glm::vec2& uvMax) const
{
    // Work on the rect mapped to the square [-1, 1]^2: angles there are the
    // fill's angles, whatever the rect's proportions.
    static constexpr float cPi = 3.14159265358979f;
    // Angles grow anticlockwise from the right, with y up; hence the negative direction for a
    // clockwise fill.
    static const float cOriginAngle[4] = {-0.5f * cPi, 0.0f, 0.5f * cPi, cPi}; // bottom, right, top, left
    // The origin is a plain int that its setter doesn't check, so the clamp keeps the index inside
    // the table.
    const float start = cOriginAngle[std::clamp(mFillOrigin, 0, 3)];
    const float direction = mFillClockwise ? -1.0f : 1.0f;
    const float sweep = mFillAmount * 2.0f * cPi;

    auto onSquare = [](float angle)
    {
        // Dividing by the larger component pushes the point out to the square's edge: 45 degrees,
        // about (0.71, 0.71), becomes (1, 1). Sine and cosine are never both zero, so the divisor
        // isn't either.
        const glm::vec2 d{std::cos(angle), std::sin(angle)};
        return d / std::max(std::abs(d.x), std::abs(d.y));
    };
    auto vertex = [&](const glm::vec2& n)
    {
        // Maps -1..1 to 0..1, one fraction that serves both the position in the rect and the
        // texture coordinate.
        const glm::vec2 t = n * 0.5f + 0.5f;
        UiVertex v;
        v.position = {rect.position + rect.size * t, 0.0f};
        v.uv = uvMin + (uvMax - uvMin) * t;
        return v;
    };

    // Outline order matters: the centre, the starting edge point, the corners passed, then the end
    // point.
    std::vector<UiVertex> fan;
    fan.push_back(vertex({0.0f, 0.0f}));
    fan.push_back(vertex(onSquare(start)));
    // Every origin is on an axis, so the square's corners lie 45, 135, 225
    // and 315 degrees along the sweep; add those the sweep passes.
    for (int k = 0; k < 4; ++k)
    {
        const float cornerOffset = (static_cast<float>(k) + 0.5f) * 0.5f * cPi;
        // An amount of 0.3 sweeps 108 degrees, so the corner at 45 is added and the one at 135
        // ends the loop. A corner exactly at the end is left to the final point, which avoids a
        // duplicate.
        if (cornerOffset >= sweep)
            break;
        fan.push_back(vertex(onSquare(start + direction * cornerOffset)));
    }
    fan.push_back(vertex(onSquare(start + direction * sweep)));
    mesh.AddConvex(fan);
}

} // namespace Engine
