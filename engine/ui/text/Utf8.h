#pragma once

#include <string>
#include <string_view>

namespace Engine
{

// UTF-8 to code points; malformed bytes become U+FFFD one byte at a time,
// so a broken string still shows (and lines up with its bytes).
std::u32string DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codepoint);
std::string EncodeUtf8(std::u32string_view text);

} // namespace Engine
