#pragma once

#include "engine/scene/AssetRef.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/TextLayout.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace Engine
{

// A text label: UTF-8 text (rich-text tags by default), a font (the
// default Chinese font when none is set), a size in canvas units,
// alignment inside the rect, wrapping, and an optional outline and drop
// shadow drawn under the glyphs. Glyphs are rasterised at the screen's
// pixel size. Per-character offsets and colours (for text effects) apply
// on top of the layout until cleared or the text changes.
class Text final : public Graphic
{
    VL_COMPONENT(Text)
public:
    const std::string& GetText() const { return mText; }
    void SetText(std::string text);

    Font* GetFont() const;
    void SetFont(FontPtr font, std::string path = {});
    void SetFont(const Asset<Font>& font);
    float FontSize() const { return mFontSize; }
    void SetFontSize(float size);
    ETextAnchor Alignment() const { return mAlignment; }
    void SetAlignment(ETextAnchor alignment);
    bool Wrap() const { return mWrap; }
    void SetWrap(bool wrap);
    float LineSpacing() const { return mLineSpacing; }
    void SetLineSpacing(float spacing);
    bool RichText() const { return mRichText; }
    void SetRichText(bool rich);

    // Outline: copies of the glyphs moved by `outlineWidth` in eight
    // directions; shadow: one copy moved by `shadowOffset`.
    void SetOutline(bool enabled, const glm::vec4& color = {0, 0, 0, 0.6f}, float width = 2.0f);
    void SetShadow(bool enabled, const glm::vec4& color = {0, 0, 0, 0.5f}, glm::vec2 offset = {2.0f, -2.0f});
    bool HasOutline() const { return mOutline; }
    bool HasShadow() const { return mShadow; }

    // The layout as drawn (or as it would be drawn in the current rect).
    const TextLayout& Layout();
    glm::vec2 PreferredSize();
    // Characters of the layout, including spaces; index = position in it.
    std::size_t CharacterCount() { return Layout().Characters().size(); }
    void SetCharacterOffset(std::size_t index, const glm::vec2& offset);
    void SetCharacterColor(std::size_t index, const glm::vec4& color);
    void ClearCharacterEffects();

    const UiTexture* MainTexture() const override;
    std::uint32_t GeometryVersion() const override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    void PopulateMesh(UiMesh& mesh, const UiRect& rect, const UiMeshContext& context) override;
    void OnColorChanged(const glm::vec4& before, const glm::vec4& after) override;
    glm::vec4 Tint() const override;

private:
    TextLayoutSettings Settings(float pixelsPerUnit) const;
    void EnsureLayout(const UiRect& rect, float pixelsPerUnit);
    void AddGlyphs(UiMesh& mesh, Font& font, const glm::vec2& offset, const glm::vec4* color) const;

    std::string mText;
    Asset<Font> mFont;
    float mFontSize = 36.0f;
    ETextAnchor mAlignment = ETextAnchor::UpperLeft;
    bool mWrap = true;
    float mLineSpacing = 1.0f;
    bool mRichText = true;
    bool mOutline = false;
    glm::vec4 mOutlineColor{0, 0, 0, 0.6f};
    float mOutlineWidth = 2.0f;
    bool mShadow = false;
    glm::vec4 mShadowColor{0, 0, 0, 0.5f};
    glm::vec2 mShadowOffset{2.0f, -2.0f};

    std::vector<glm::vec2> mCharacterOffsets;
    std::vector<glm::vec4> mCharacterColors;
    bool mHasCharacterColors = false;

    TextLayout mLayout;
    bool mLayoutValid = false;
    UiRect mLayoutRect;
    float mLayoutPixelsPerUnit = 0.0f;
    float mLastPixelsPerUnit = 1.0f;
    std::uint32_t mLayoutVersion = 0;
};

} // namespace Engine
