/*
 * Turns text into nlohmann JSON and reads single values out of it, reporting every refusal as a
 * false return. ParseJsonText runs the depth scan first and the real parser second. The other
 * helpers test a value's type before reading it, and the two number readers write `out` only on
 * success.
 */
#include "engine/io/backend/JsonText.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine
{
namespace
{
// nlohmann's parser itself is iterative, but every reader above it recurses
// per level; refusing deep text before parsing also keeps a hostile file
// from building a huge tree first. A linear scan: brackets inside strings
// do not count.
bool CheckDepth(std::string_view text, std::string& error)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // After a backslash one character is skipped unread, so the quote in "a\"]" does not
            // end the string and the bracket stays uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            // 256 open brackets pass and the 257th fails; a text of 257 "[" in a row is refused at
            // byte 256, counting from zero.
            if (++depth > cMaxJsonDepth)
            {
                error = "nested deeper than " + std::to_string(cMaxJsonDepth) + " levels (at byte " +
                        std::to_string(i) + ")";
                return false;
            }
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return true;
}
} // namespace

bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error)
{
    if (!CheckDepth(text, error))
        return false;
    try
    {
        // The assignment happens only once parsing has succeeded, so a failed parse leaves `out`
        // as it was.
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    }
    catch (const nlohmann::json::parse_error& failure)
    {
        error = std::string("not valid JSON (syntax error: ") + failure.what() + ")";
    }
    catch (const nlohmann::json::exception& failure)
    {
        // A number beyond a double ("1e999").
        error = std::string("not readable as JSON: ") + failure.what();
    }
    return false;
}

bool JsonToFloat(const nlohmann::json& json, float& out)
{
    if (!json.is_number())
        return false;
    const double value = json.get<double>();
    // The range is tested in double, before narrowing: 1e39 is refused, while 1e-50 passes and
    // becomes 0.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(value);
    return true;
}

bool JsonToInt(const nlohmann::json& json, int& out)
{
    // nlohmann counts unsigned values as integers too, so they are handled first; read as int64, a
    // value above its range would wrap and could pass the test below.
    if (json.is_number_unsigned())
    {
        if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return false;
        out = static_cast<int>(json.get<std::uint64_t>());
        return true;
    }
    // A number stored as floating point is refused even when it is whole, such as 3.0.
    if (!json.is_number_integer())
        return false;
    const std::int64_t value = json.get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

bool JsonKeyIs(const nlohmann::json& json, const char* key, std::string_view expected)
{
    if (!json.is_object())
        return false;
    const auto found = json.find(key);
    // The type test must come before get_ref, which throws on a value that is not a string.
    return found != json.end() && found->is_string() && found->get_ref<const std::string&>() == expected;
}

} // namespace Engine
