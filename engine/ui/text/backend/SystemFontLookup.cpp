/*
 * Finds an installed font's file through fontconfig. The request is built as a pattern, completed
 * by the configuration's substitutions and matched, and the match is accepted only if one of its
 * family names equals the requested one exactly. The configuration is loaded and released within
 * each call, so nothing is shared between calls.
 */
#include "engine/ui/text/backend/SystemFontLookup.h"

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace Engine
{

bool FindSystemFontFile(std::string_view family, std::string_view style, std::string_view language,
                        std::string& file, int& index, std::string& error)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
    {
        error = "fontconfig could not load its configuration";
        return false;
    }
    // The views need not end in a NUL, while fontconfig takes C strings, so the copies supply one.
    const std::string familyText(family);
    const std::string styleText(style);
    const std::string languageText(language);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyText.c_str()));
    // An empty style or language is left out of the pattern and so does not steer the match.
    if (!styleText.empty())
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(styleText.c_str()));
    if (!languageText.empty())
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(languageText.c_str()));
    // FcFontMatch expects a pattern that has been through both substitutions, so they must come
    // first.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    bool found = false;
    if (match)
    {
        FcChar8* path = nullptr;
        FcChar8* matchedFamily = nullptr;
        int face = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetInteger(match, FC_INDEX, 0, &face) == FcResultMatch)
        {
            // A family list ("Noto Sans CJK SC,Noto Sans CJK SC Regular")
            // may hold the name at any position.
            for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &matchedFamily) == FcResultMatch; ++n)
                if (familyText == reinterpret_cast<const char*>(matchedFamily))
                    found = true;
            if (found)
            {
                // The path belongs to match, so it is copied before FcPatternDestroy. file and
                // index are written only on success.
                file = reinterpret_cast<const char*>(path);
                index = face;
            }
            else
                error = fmt::format("no font of family \"{}\" is installed (fontconfig offered {})",
                                    familyText, reinterpret_cast<const char*>(path));
        }
        FcPatternDestroy(match);
    }
    else
        error = fmt::format("fontconfig found nothing for \"{}\"", familyText);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

} // namespace Engine
