/*
 * Builds the mesh of a text label in two stages: a cached TextLayout places the characters, then
 * AddGlyphs turns them into atlas quads for the shadow, the outline and the glyphs themselves.
 * Setters that affect the layout drop it; those for outline, shadow and per-character effects only
 * mark the vertices dirty. PopulateMesh records the pixels per unit it was given, and Layout and
 * PreferredSize measure with that value between draws. The font's atlas generation is part of the
 * geometry version, since a rebuilt atlas makes the texture coordinates stale.
 */
#include "engine/ui/text/Text.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"

#include <algorithm>
#include <limits>

namespace Engine
{

VL_REGISTER_COMPONENT(Text);

void Text::Reflect(FieldVisitor& visitor)
{
    Graphic::Reflect(visitor);
    Field(visitor, "text", mText);
    Field(visitor, "font", mFont);
    Field(visitor, "fontSize", mFontSize);
    Field(visitor, "alignment", mAlignment);
    Field(visitor, "wrap", mWrap);
    Field(visitor, "lineSpacing", mLineSpacing);
    Field(visitor, "richText", mRichText);
    Field(visitor, "outline", mOutline);
    Field(visitor, "outlineColor", mOutlineColor);
    Field(visitor, "outlineWidth", mOutlineWidth);
    Field(visitor, "shadow", mShadow);
    Field(visitor, "shadowColor", mShadowColor);
    Field(visitor, "shadowOffset", mShadowOffset);
    // The visitor may have written any of these fields, so the cached layout can't be relied on
    // afterwards.
    mLayoutValid = false;
}

void Text::SetText(std::string text)
{
    // Setting the same text again returns before the effects are cleared, so a running
    // per-character effect survives repeated calls.
    if (text == mText)
        return;
    mText = std::move(text);
    ClearCharacterEffects();
    mLayoutValid = false;
    SetVerticesDirty();
}

Font* Text::GetFont() const
{
    return mFont ? mFont.Get() : Font::Default().get();
}

void Text::SetFont(FontPtr font, std::string path)
{
    mFont = Asset<Font>(std::move(path), std::move(font));
    mLayoutValid = false;
    SetVerticesDirty();
}

void Text::SetFont(const Asset<Font>& font)
{
    mFont = font;
    mLayoutValid = false;
    SetVerticesDirty();
}

void Text::SetFontSize(float size)
{
    if (size == mFontSize)
        return;
    mFontSize = size;
    mLayoutValid = false;
    SetVerticesDirty();
}

void Text::SetAlignment(ETextAnchor alignment)
{
    mAlignment = alignment;
    mLayoutValid = false;
    SetVerticesDirty();
}

void Text::SetWrap(bool wrap)
{
    mWrap = wrap;
    mLayoutValid = false;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing)
{
    mLineSpacing = spacing;
    mLayoutValid = false;
    SetVerticesDirty();
}

void Text::SetRichText(bool rich)
{
    mRichText = rich;
    mLayoutValid = false;
    SetVerticesDirty();
}

void Text::SetOutline(bool enabled, const glm::vec4& color, float width)
{
    mOutline = enabled;
    mOutlineColor = color;
    mOutlineWidth = width;
    SetVerticesDirty();
}

void Text::SetShadow(bool enabled, const glm::vec4& color, glm::vec2 offset)
{
    mShadow = enabled;
    mShadowColor = color;
    mShadowOffset = offset;
    SetVerticesDirty();
}

void Text::SetCharacterOffset(std::size_t index, const glm::vec2& offset)
{
    // Grows on demand with zero offsets, so the characters before this one stay put. The index
    // isn't checked against the layout; AddGlyphs just ignores entries beyond its last character.
    if (mCharacterOffsets.size() <= index)
        mCharacterOffsets.resize(index + 1, glm::vec2(0.0f));
    mCharacterOffsets[index] = offset;
    SetVerticesDirty();
}

void Text::SetCharacterColor(std::size_t index, const glm::vec4& color)
{
    // NaN marks a slot that was never coloured. AddGlyphs tells it by comparing the entry with
    // itself, which fails for NaN, and falls back to the tag's or the label's colour.
    if (mCharacterColors.size() <= index)
        mCharacterColors.resize(index + 1, glm::vec4(std::numeric_limits<float>::quiet_NaN()));
    mCharacterColors[index] = color;
    mHasCharacterColors = true;
    SetVerticesDirty();
}

void Text::ClearCharacterEffects()
{
    if (mCharacterOffsets.empty() && !mHasCharacterColors)
        return;
    mCharacterOffsets.clear();
    mCharacterColors.clear();
    mHasCharacterColors = false;
    SetVerticesDirty();
}

const UiTexture* Text::MainTexture() const
{
    Font* font = GetFont();
    return font ? &font->Atlas().Texture() : UiTexture::White().get();
}

std::uint32_t Text::GeometryVersion() const
{
    Font* font = GetFont();
    return Graphic::GeometryVersion() + (font ? font->AtlasGeneration() * 7919u : 0u);
}

glm::vec4 Text::Tint() const
{
    // The colour's rgb is baked into the glyphs (tags may override it); its
    // alpha stays a multiplier so fades cost no new geometry.
    return {1.0f, 1.0f, 1.0f, Color().a};
}

void Text::OnColorChanged(const glm::vec4& before, const glm::vec4& after)
{
    // A change of alpha alone is carried by Tint, so the mesh is kept.
    if (glm::vec3(before) != glm::vec3(after))
        SetVerticesDirty();
}

TextLayoutSettings Text::Settings(float pixelsPerUnit) const
{
    TextLayoutSettings settings;
    settings.fontSize = mFontSize;
    settings.pixelsPerUnit = pixelsPerUnit;
    settings.alignment = mAlignment;
    settings.wrap = mWrap;
    settings.lineSpacing = mLineSpacing;
    settings.richText = mRichText;
    return settings;
}

void Text::EnsureLayout(const UiRect& rect, float pixelsPerUnit)
{
    if (mLayoutValid && mLayoutRect == rect && mLayoutPixelsPerUnit == pixelsPerUnit)
        return;
    Font* font = GetFont();
    if (!font)
    {
        mLayout = TextLayout();
        return;
    }
    mLayout = TextLayout::Build(mText, rect, Settings(pixelsPerUnit), *font);
    mLayoutValid = true;
    mLayoutRect = rect;
    mLayoutPixelsPerUnit = pixelsPerUnit;
}

const TextLayout& Text::Layout()
{
    const RectTransform* rect = Rect();
    EnsureLayout(rect ? rect->Rect() : UiRect{}, mLastPixelsPerUnit);
    return mLayout;
}

glm::vec2 Text::PreferredSize()
{
    Font* font = GetFont();
    if (!font)
        return glm::vec2(0.0f);
    // Measured in a throwaway layout without wrapping, so the rect plays no part in the size and
    // the cached layout stays as it is.
    TextLayoutSettings settings = Settings(mLastPixelsPerUnit);
    settings.wrap = false;
    return TextLayout::Build(mText, UiRect{}, settings, *font).PreferredSize();
}

void Text::AddGlyphs(UiMesh& mesh, Font& font, const glm::vec2& offset, const glm::vec4* color) const
{
    const UiTexture& atlas = font.Atlas().Texture();
    // Taken once per call: if a glyph placed below makes the atlas grow, these sizes go stale too,
    // which the generation check in PopulateMesh also catches.
    const glm::vec2 atlasSize(static_cast<float>(atlas.Width()), static_cast<float>(atlas.Height()));
    const glm::vec3 rgb(Color());
    const auto& characters = mLayout.Characters();
    // The second copy of a bold glyph is moved by 4% of the font size but at least one screen
    // pixel: at one pixel per unit, size 36 gives 1.44 units, while size 10 would give 0.4 and is
    // raised to 1.
    const float boldShift = std::max(1.0f / std::max(mLastPixelsPerUnit, 1e-3f), mFontSize * 0.04f);
    for (std::size_t i = 0; i < characters.size(); ++i)
    {
        const TextCharacter& c = characters[i];
        if (!c.visible)
            continue;
        const GlyphPlace& place = font.Place(c.codepoint, mLayout.PixelSize());
        if (place.atlasRect.size.x <= 0.0f)
            continue;
        glm::vec4 tint;
        // The first match wins: the colour passed in for a shadow or outline, then the
        // per-character colour, then the tag's, then the label's. Shadows and outlines thus keep
        // one colour even under coloured text.
        if (color)
            tint = *color;
        else if (mHasCharacterColors && i < mCharacterColors.size() &&
                 mCharacterColors[i] == mCharacterColors[i])
            tint = mCharacterColors[i];
        else if (c.style.color)
            tint = *c.style.color;
        else
            tint = {rgb, 1.0f};
        glm::vec2 shift = offset;
        if (i < mCharacterOffsets.size())
            shift += mCharacterOffsets[i];
        const UiRect quad{c.quad.position + shift, c.quad.size};
        // Atlas rows run from the top down while the quad's y runs up, so the bottom edge of the
        // glyph takes the larger atlas y.
        const glm::vec2 uvMin{place.atlasRect.XMin() / atlasSize.x, place.atlasRect.YMax() / atlasSize.y};
        const glm::vec2 uvMax{place.atlasRect.XMax() / atlasSize.x, place.atlasRect.YMin() / atlasSize.y};
        // Only the two top corners are moved, which leans the glyph to the right: a quad 20 high
        // shifts its top by 4.
        const float slant = c.style.italic ? quad.Height() * 0.2f : 0.0f;
        const int copies = c.style.bold ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy)
        {
            const float dx = static_cast<float>(copy) * boldShift;
            const UiVertex corners[4] = {
                {{quad.XMin() + dx, quad.YMin(), 0.0f}, {uvMin.x, uvMin.y}, tint},
                {{quad.XMin() + dx + slant, quad.YMax(), 0.0f}, {uvMin.x, uvMax.y}, tint},
                {{quad.XMax() + dx + slant, quad.YMax(), 0.0f}, {uvMax.x, uvMax.y}, tint},
                {{quad.XMax() + dx, quad.YMin(), 0.0f}, {uvMax.x, uvMin.y}, tint},
            };
            mesh.AddQuad(corners);
        }
    }
}

void Text::PopulateMesh(UiMesh& mesh, const UiRect& rect, const UiMeshContext& context)
{
    Font* font = GetFont();
    if (!font)
        return;
    mLastPixelsPerUnit = context.pixelsPerUnit;
    EnsureLayout(rect, context.pixelsPerUnit);
    // Placing a glyph may rebuild the atlas and void the places taken
    // before it in this label: start over then (twice at most in practice).
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const std::uint32_t generation = font->AtlasGeneration();
        mesh.Clear();
        // Quads added first lie beneath those added later, so the shadow comes first and the plain
        // glyphs last.
        if (mShadow)
            AddGlyphs(mesh, *font, mShadowOffset, &mShadowColor);
        if (mOutline)
        {
            // Diagonals use 0.7 per axis so that their length, about 0.99, matches the straight
            // directions and the outline is equally wide all round.
            static const glm::vec2 cDirections[8] = {
                {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
            for (const glm::vec2& direction : cDirections)
                AddGlyphs(mesh, *font, direction * mOutlineWidth, &mOutlineColor);
        }
        AddGlyphs(mesh, *font, glm::vec2(0.0f), nullptr);
        if (font->AtlasGeneration() == generation)
            break;
    }
}

} // namespace Engine
