#pragma once

#include "engine/ui/FontAssetDescription.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

class Font;
class Resources;

// Teaches a Resources the interface's typed assets, so authored fields
// `Asset<Font>` ("Fonts/NotoSansSC-Bold") and `Asset<Sprite>` load by path.
//
// A font asset is a JSON file naming a system font:
//   { "family": "Noto Sans CJK SC", "style": "Bold", "language": "zh-cn",
//     "fallbackFile": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "fallbackFace": 2 }
// fontconfig finds the family; the fallback file is used where fontconfig
// has no match. Fonts are shared: every label naming the asset uses one face
// and one glyph atlas.
void RegisterUiAssetLoaders(Resources& resources);

// Reads a font asset's JSON text; false with the file and JSON path of the
// problem in `error`.
bool ReadFontAsset(std::string_view json, const std::string& origin, FontAssetDescription& out,
                   std::string& error);

// Loads a font asset from its JSON text (tests, tools).
std::shared_ptr<Font> LoadFontAsset(std::string_view json, const std::string& origin, std::string& error);

} // namespace Engine
