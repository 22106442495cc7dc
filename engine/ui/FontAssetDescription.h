#pragma once

#include <string>

namespace Engine
{

// What a font asset file says (see UiAssets.h), before any font is looked
// up: reading it is kept apart from fontconfig and FreeType.
struct FontAssetDescription
{
    std::string family;
    std::string style = "Regular";
    std::string language;
    std::string fallbackFile;
    int fallbackFace = 0;
};

} // namespace Engine
