#pragma once

#include <string>

namespace LibraryOrlix::Publisher
{

// JSON string literals for the line logs of the desktop services: names come
// from level data and code, so everything that could break the line is
// escaped. Bytes that are not UTF-8 become U+FFFD: JSON text must be UTF-8,
// and one bad name must not make the whole line unreadable.
struct JsonLineText
{
    static std::string Quoted(const std::string& text);
};

} // namespace LibraryOrlix::Publisher
