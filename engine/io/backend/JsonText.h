#pragma once

// Backend header: the one way our readers turn authored or saved text into
// nlohmann's JSON. Included only from the small parsers that already name
// nlohmann's type (scenes, animation, rigs, interface assets, phrase tables,
// layers, preferences).

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Engine
{

// No format of ours nests anywhere near this deep; a file that does is
// broken or hostile, and the readers walk documents recursively.
inline constexpr int cMaxJsonDepth = 256;

// Parses `text` without letting an exception out: a syntax error, a number
// too large for a double or nesting deeper than cMaxJsonDepth becomes a
// false return and a message (with the place in the text).
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

// A JSON number that fits a float: finite and within its range (a double
// beyond it would convert to infinity, which no authored value means).
bool JsonToFloat(const nlohmann::json& json, float& out);

// A JSON integer that fits an int.
bool JsonToInt(const nlohmann::json& json, int& out);

// Whether `json` is an object whose `key` holds the string `expected`; a
// value of another type is simply not a match (nlohmann's value() would
// throw on it).
bool JsonKeyIs(const nlohmann::json& json, const char* key, std::string_view expected);

} // namespace Engine
