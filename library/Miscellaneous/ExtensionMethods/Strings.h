#pragma once

#include <string>
#include <string_view>

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Strings
{

// The tail of `s` from the last `character` on, that character included
// ("Levels/Level 01", '/' -> "/Level 01"). A string without the character is
// a misuse: reported, and the result is empty.
std::string SubstringAfterLastIndexOf(std::string_view s, char character);

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Strings
