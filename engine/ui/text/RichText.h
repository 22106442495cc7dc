#pragma once

#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// One visible character of a parsed label with the styles its tags gave.
struct RichCharacter
{
    char32_t codepoint = 0;
    std::optional<glm::vec4> color; // none: the label's colour
    bool bold = false;
    bool italic = false;
};

// Markup of labels: <color=#rgb|#rgba|#rrggbb|#rrggbbaa|name>...</color>,
// <b>...</b>, <i>...</i>, nestable. Anything else that looks like a tag,
// a malformed colour, or a closing tag that closes nothing is shown as
// typed, so a stray "<" in a translation never swallows text. Tags left
// open run to the end.
std::vector<RichCharacter> ParseRichText(std::string_view utf8, bool richText = true);
// "#fffd6e", "#fffd6e80", "#fff", "red"...; false when not a colour.
bool ParseHtmlColor(std::string_view text, glm::vec4& color);
// The text without its tags (what a player reads).
std::string StripRichText(std::string_view utf8);

} // namespace Engine
