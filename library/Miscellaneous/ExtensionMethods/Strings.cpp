/*
 * Cuts a string at the last occurrence of a character and returns the tail as an owned copy.
 */
#include "library/Miscellaneous/ExtensionMethods/Strings.h"

#include "engine/core/Assert.h"

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Strings
{

std::string SubstringAfterLastIndexOf(std::string_view s, char character)
{
    const std::size_t at = s.rfind(character);
    if (!VL_VERIFY(at != std::string_view::npos, "SubstringAfterLastIndexOf: '{}' does not occur in \"{}\"",
                   character, s))
        return {};
    // For "a/b/c" and '/', `at` is 3 and the result "/c".
    return std::string(s.substr(at));
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Strings
