// The Font facility over FreeType. FreeType stays in this file: the public
// header sees only the opaque Face.

#include "engine/log/Log.h"
#include "engine/ui/text/Font.h"
#include "engine/ui/text/backend/SystemFontLookup.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Engine
{

// Owns the FreeType handles of one font. Both start as null, so a Face abandoned halfway through
// Load releases just what it had opened.
struct Font::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int pixelSize = 0;

    ~Face()
    {
        // The face goes first: it belongs to the library, and FT_Done_FreeType would already have
        // released it.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }

    void SetSize(int size)
    {
        // The face holds one current size shared by Line and Rasterise, so each sets its own
        // before reading anything, and a repeated size costs nothing.
        if (size != pixelSize)
        {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
            pixelSize = size;
        }
    }
};

// Returns null with error set on failure; the unique_ptr then cleans up. The display name joins
// family and style, as in "Noto Sans CJK SC Regular", and falls back to the file path when the
// face names no family.
std::shared_ptr<Font> Font::Load(const std::string& file, int faceIndex, std::string& error)
{
    auto face = std::make_unique<Face>();
    if (FT_Init_FreeType(&face->library) != 0)
    {
        error = "FreeType could not start";
        return nullptr;
    }
    if (const FT_Error status = FT_New_Face(face->library, file.c_str(), faceIndex, &face->face); status != 0)
    {
        error = fmt::format("cannot open font \"{}\" face {} (FreeType error {})", file, faceIndex, status);
        return nullptr;
    }
    // HasGlyph and Rasterise pass code points straight to FT_Get_Char_Index, which looks them up
    // in the selected charmap.
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    std::string name = face->face->family_name ? face->face->family_name : file;
    if (face->face->style_name)
        name += std::string(" ") + face->face->style_name;
    return std::shared_ptr<Font>(new Font(std::move(face), std::move(name), file, faceIndex));
}

std::shared_ptr<Font> Font::FindSystem(std::string_view family, std::string_view style,
                                       std::string_view language, std::string& error)
{
    std::string file;
    int index = 0;
    if (!FindSystemFontFile(family, style, language, file, index, error))
        return nullptr;
    return Load(file, index, error);
}

// The search runs once, on the first call, and its outcome is kept even when it is null. Callers
// must therefore be ready for a null font, and the error is logged a single time.
const std::shared_ptr<Font>& Font::Default()
{
    static const std::shared_ptr<Font> font = []
    {
        std::string error;
        std::shared_ptr<Font> found = FindSystem("Noto Sans CJK SC", "Regular", "zh-cn", error);
        if (!found)
        {
            // Debian's fonts-noto-cjk: face 2 of the collection is Simplified Chinese.
            found = Load("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2, error);
        }
        if (!found)
            Log::ErrorFrom("Font", "No Chinese font: {} (install fonts-noto-cjk)", error);
        return found;
    }();
    return font;
}

// The atlas label reads mName because the parameter has been moved from by then; mName must stay
// declared before mAtlas, since members are initialised in declaration order.
Font::Font(std::unique_ptr<Face> face, std::string name, std::string file, int faceIndex)
    : mFace(std::move(face)), mName(std::move(name)), mFile(std::move(file)), mFaceIndex(faceIndex),
      mAtlas("glyphs: " + mName)
{
}

// Defined here because destroying the unique_ptr needs the complete Face, which the header does
// not have.
Font::~Font() = default;

bool Font::HasGlyph(char32_t codepoint) const
{
    return FT_Get_Char_Index(mFace->face, codepoint) != 0;
}

// Metrics are computed once per pixel size and then served from mLines. FreeType gives them in
// 26.6 fixed point, hence the division: 1216 becomes 19.0 pixels.
LineMetrics Font::Line(int pixelSize)
{
    if (auto found = mLines.find(pixelSize); found != mLines.end())
        return found->second;
    mFace->SetSize(pixelSize);
    const FT_Size_Metrics& m = mFace->face->size->metrics;
    LineMetrics line;
    line.ascender = static_cast<float>(m.ascender) / 64.0f;
    line.descender = static_cast<float>(m.descender) / 64.0f;
    line.lineHeight = static_cast<float>(m.height) / 64.0f;
    mLines.emplace(pixelSize, line);
    return line;
}

// Renders one glyph and copies its bitmap into the atlas. A missing code point has index 0, so the
// font's replacement glyph is drawn while found stays false. If loading fails, the place keeps its
// default metrics apart from found.
GlyphPlace Font::Rasterise(char32_t codepoint, int pixelSize)
{
    mFace->SetSize(pixelSize);
    GlyphPlace place;
    const FT_UInt index = FT_Get_Char_Index(mFace->face, codepoint);
    place.metrics.found = index != 0;
    if (FT_Load_Glyph(mFace->face, index, FT_LOAD_RENDER) != 0)
        return place;
    const FT_GlyphSlot slot = mFace->face->glyph;
    place.metrics.advance = static_cast<float>(slot->advance.x) / 64.0f;
    {
        const FT_Bitmap& bitmap = slot->bitmap;
        place.metrics.bearing = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top)};
        place.metrics.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.rows)};
        // A blank such as a space has an advance but no pixels, so it takes no room in the atlas.
        if (bitmap.width > 0 && bitmap.rows > 0)
        {
            const int width = static_cast<int>(bitmap.width);
            const int height = static_cast<int>(bitmap.rows);
            while (!mAtlas.Add(width, height, bitmap.buffer, bitmap.pitch, place.atlasRect))
            {
                const int before = mAtlas.Texture().Width();
                mAtlas.Grow();
                // Cached places describe the atlas as it was before Grow, so they are dropped and
                // each glyph is rasterised again when next asked for.
                mPlaces.clear();
                if (before == mAtlas.Texture().Width() && (width + 2 > before || height + 2 > before))
                    return place; // larger than the whole atlas: shown as nothing
            }
        }
    }
    return place;
}

GlyphMetrics Font::Measure(char32_t codepoint, int pixelSize)
{
    const std::uint64_t key = Key(codepoint, pixelSize);
    if (auto placed = mPlaces.find(key); placed != mPlaces.end())
        return placed->second.metrics;
    // Layout measures with the rendered bitmap's metrics, so measuring and
    // drawing agree to the pixel: measuring places the glyph.
    return Place(codepoint, pixelSize).metrics;
}

// The returned reference points into mPlaces, so it is good only until a later Measure or Place
// grows the atlas and clears the map. Copy the place to keep it longer.
const GlyphPlace& Font::Place(char32_t codepoint, int pixelSize)
{
    const std::uint64_t key = Key(codepoint, pixelSize);
    if (auto placed = mPlaces.find(key); placed != mPlaces.end())
        return placed->second;
    // Rasterise may clear mPlaces, so the new entry goes in after it returns.
    GlyphPlace place = Rasterise(codepoint, pixelSize);
    return mPlaces.insert_or_assign(key, place).first->second;
}

} // namespace Engine
