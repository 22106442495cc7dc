#pragma once

#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/GlyphSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{

// Where a glyph of a font sits in its atlas.
struct GlyphPlace
{
    GlyphMetrics metrics;
    UiRect atlasRect; // pixels, top-left origin; empty for blank glyphs
};

// A font face (FreeType) with its own dynamic glyph atlas: a glyph is
// rasterised the first time a label needs it at a size, so a CJK font
// costs only the characters shown. Shared by every label that uses it
// (std::shared_ptr<Font>); main thread only.
class Font final : public IGlyphSource
{
public:
    // A face of a font file ("NotoSansCJK-Regular.ttc", face 2 is Simplified
    // Chinese). Null with `error` set when it cannot be opened.
    static std::shared_ptr<Font> Load(const std::string& file, int faceIndex, std::string& error);
    // The system font fontconfig chooses for a family, style and language
    // ("Noto Sans CJK SC", "Regular", "zh-cn").
    static std::shared_ptr<Font> FindSystem(std::string_view family, std::string_view style,
                                            std::string_view language, std::string& error);
    // Noto Sans CJK SC Regular, loaded once: the labels' font when none is set.
    static const std::shared_ptr<Font>& Default();

    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return mName; }
    const std::string& File() const { return mFile; }
    int FaceIndex() const { return mFaceIndex; }
    bool HasGlyph(char32_t codepoint) const;

    GlyphMetrics Measure(char32_t codepoint, int pixelSize) override;
    LineMetrics Line(int pixelSize) override;
    // Measures and makes sure the glyph is in the atlas.
    const GlyphPlace& Place(char32_t codepoint, int pixelSize);

    GlyphAtlas& Atlas() { return mAtlas; }
    std::uint32_t AtlasGeneration() const { return mAtlas.Generation(); }
    std::size_t CachedGlyphCount() const { return mPlaces.size(); }

private:
    struct Face;
    Font(std::unique_ptr<Face> face, std::string name, std::string file, int faceIndex);
    GlyphPlace Rasterise(char32_t codepoint, int pixelSize);

    static std::uint64_t Key(char32_t codepoint, int pixelSize)
    {
        return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    }

    std::unique_ptr<Face> mFace;
    std::string mName;
    std::string mFile;
    int mFaceIndex;
    GlyphAtlas mAtlas;
    std::unordered_map<std::uint64_t, GlyphPlace> mPlaces; // in the atlas of this generation
    std::unordered_map<int, LineMetrics> mLines;
};

using FontPtr = std::shared_ptr<Font>;

} // namespace Engine
