#pragma once

#include <string>
#include <string_view>

namespace Engine
{

// Asks fontconfig for the file and face index of a font; false with
// `error` set when nothing matches the family (fontconfig substitutes some
// other font rather than fail, so the match is checked).
bool FindSystemFontFile(std::string_view family, std::string_view style, std::string_view language,
                        std::string& file, int& index, std::string& error);

} // namespace Engine
