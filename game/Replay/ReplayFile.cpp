/*
 * Writes a recorded session as lines of text and reads it back, refusing the whole text at the
 * first line that breaks a rule. ToText puts the settings first, then an "input" line, then input
 * and check lines, then the end line. Parse walks the same sections with a few flags and hands the
 * recorded lines to ParseInputLine and ParseCheckLine. Input lines store the step from the
 * previous input line's frame, so they can only be read in order, while checks carry absolute
 * frames. A change to a written form needs the same change in its parser.
 */
#include "game/Replay/ReplayFile.h"

#include "game/Replay/Base64.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace DefaultNamespace
{
namespace
{
constexpr std::string_view cMagic = "vaultline-replay";
// The low Count bits set: 5 keys would give (1 << 5) - 1 = 0x1f. The shift needs Count to be below
// 32.
constexpr std::uint32_t cKeyMask = (1u << static_cast<unsigned>(Engine::EKey::Count)) - 1u;
// Frames above this are refused: nobody plays for years, and a frame count
// that large is a corrupt number, not a long session.
constexpr std::uint64_t cMaxFrame = std::uint64_t{1} << 40;
// 1048576, the limit for touch coordinates and screen sides. Whole numbers of this size are exact
// in a float, so the cast in ParseInputLine loses nothing.
constexpr std::int64_t cMaxPixel = 1 << 20;

// "0x1.111112p-6": a float written so it reads back to the same bits.
std::string ExactFloat(float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%a", static_cast<double>(value));
    return text;
}

// Nine significant digits are enough to tell any two floats apart, so the value survives the round
// trip while staying readable: 0.1f becomes "0.100000001".
std::string ShortFloat(float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Succeeds only if the number uses up the whole text, so "12x" fails, as does a value too large
// for T. Base 16 takes bare digits: "1a" is 26, but "0x1a" stops at the x and is refused.
template <class T>
bool ParseInteger(std::string_view text, T& value, int base = 10)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

// Reads both the hex form of ExactFloat and the decimal form of ShortFloat, since strtod accepts
// either.
bool ParseFloat(std::string_view text, float& value)
{
    if (text.empty() || text.size() > 40)
        return false;
    // strtod needs a terminating null, which a string_view into the middle of a line doesn't have.
    const std::string copy(text);
    char* end = nullptr;
    const double parsed = std::strtod(copy.c_str(), &end);
    // The range is checked while the value is still a double, because converting one beyond
    // float's range is undefined.
    if (end != copy.c_str() + copy.size() || !std::isfinite(parsed) ||
        std::fabs(parsed) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(parsed);
    return true;
}

// Gives one part more than there are separators, keeping empty ones: "a,,b" gives "a", "" and "b".
// Even empty text gives one empty part, so callers may read parts[0] unchecked. The parts point
// into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator)
        {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

bool IsPrintableValue(std::string_view value)
{
    // The unsigned cast lets bytes from 0x80 up pass, so UTF-8 text is accepted; as a signed char
    // they would be negative and fail the test.
    for (const char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

// An empty value would leave nothing after the key, which Parse refuses. FromDash turns the dash
// back into an empty string, so "-" itself is reserved.
std::string OrDash(const std::string& value)
{
    return value.empty() ? "-" : value;
}

std::string FromDash(std::string_view value)
{
    return value == "-" ? std::string() : std::string(value);
}

// ParseInputLine holds the reverse mapping. Case matters: 'f' is focus lost and 'F' is focus
// gained. The '?' for a value outside the enum is not a code the parser accepts.
char EventCode(ReplayInput::EEvent event)
{
    switch (event)
    {
    case ReplayInput::EEvent::FocusLost:
        return 'f';
    case ReplayInput::EEvent::FocusGained:
        return 'F';
    case ReplayInput::EEvent::Paused:
        return 'P';
    case ReplayInput::EEvent::Resumed:
        return 'p';
    }
    return '?';
}

// Key 3 newly pressed at frame 123, with the previous input at 120 and one finger down, gives "3
// K8/8 T 1:200,340".
std::string InputLine(const ReplayInput& input, std::uint64_t previousFrame)
{
    // Unsigned subtraction, so inputs must be in ascending frame order or the step wraps to a huge
    // number.
    std::string line = std::to_string(input.frame - previousFrame);
    if (input.screen)
        line += fmt::format(" V{},{},{}", input.screen->x, input.screen->y, ShortFloat(input.dpi.value_or(0.0f)));
    for (const ReplayInput::EEvent event : input.events)
    {
        line += ' ';
        line += EventCode(event);
    }
    if (input.keysHeld || input.keysPressed)
        line += fmt::format(" K{:x}/{:x}", input.keysHeld.value_or(0), input.keysPressed.value_or(0));
    if (input.stick)
        line += fmt::format(" S{},{}", ShortFloat(input.stick->x), ShortFloat(input.stick->y));
    // An empty list writes a bare "T", which reads back as an empty list: all fingers lifted.
    if (input.touches)
    {
        line += " T";
        // The cast drops any fraction, so only whole-pixel positions read back unchanged.
        for (const Engine::TouchPoint& touch : *input.touches)
            line += fmt::format(" {}:{},{}", touch.id, static_cast<long long>(touch.position.x),
                                static_cast<long long>(touch.position.y));
    }
    return line;
}

// Reads one input line into `input`; false and `why` when it is broken.
bool ParseInputLine(std::string_view line, std::uint64_t previousFrame, ReplayInput& input, std::string& why)
{
    const std::vector<std::string_view> tokens = Split(line, ' ');
    std::uint64_t delta = 0;
    if (!ParseInteger(tokens[0], delta))
    {
        why = fmt::format("\"{}\" is not a frame step", tokens[0]);
        return false;
    }
    input.frame = previousFrame + delta;
    if (input.frame > cMaxFrame)
    {
        why = "the frame number is out of range";
        return false;
    }
    // True while the tokens belong to the list opened by "T". Touches have no letter of their own
    // and are known by a leading digit or minus sign.
    bool inTouches = false;
    for (std::size_t i = 1; i < tokens.size(); ++i)
    {
        const std::string_view token = tokens[i];
        if (token.empty())
        {
            why = "an empty field (two spaces)";
            return false;
        }
        const char code = token[0];
        const std::string_view rest = token.substr(1);
        if (inTouches && (code == '-' || (code >= '0' && code <= '9')))
        {
            const std::size_t colon = token.find(':');
            std::int64_t id = 0;
            std::vector<std::string_view> xy;
            if (colon != std::string_view::npos)
                xy = Split(token.substr(colon + 1), ',');
            std::int64_t x = 0, y = 0;
            // The order of the tests matters: the colon is checked before the id is cut out, and
            // the part count before xy[0] and xy[1] are read.
            if (colon == std::string_view::npos || !ParseInteger(token.substr(0, colon), id) || xy.size() != 2 ||
                !ParseInteger(xy[0], x) || !ParseInteger(xy[1], y) || std::llabs(x) > cMaxPixel ||
                std::llabs(y) > cMaxPixel)
            {
                why = fmt::format("\"{}\" is not a touch (id:x,y in whole pixels)", token);
                return false;
            }
            for (const Engine::TouchPoint& other : *input.touches)
                if (other.id == id)
                {
                    why = fmt::format("touch {} is listed twice", id);
                    return false;
                }
            // `touches` has a value here because inTouches is set only after the emplace below.
            input.touches->push_back({id, glm::vec2(static_cast<float>(x), static_cast<float>(y))});
            continue;
        }
        inTouches = false;
        // Event codes are left out on purpose of the rule: focus can be lost and regained within
        // one frame, and the events keep their line order. K and V each fill two fields together,
        // so testing one is enough.
        const bool repeated = (code == 'T' && input.touches) || (code == 'K' && input.keysHeld) ||
                              (code == 'S' && input.stick) || (code == 'V' && input.screen);
        if (repeated)
        {
            why = fmt::format("\"{}\" appears twice on one line", code);
            return false;
        }
        switch (code)
        {
        case 'T':
            if (!rest.empty())
            {
                why = fmt::format("\"{}\" is not a touch list", token);
                return false;
            }
            // Sets an empty list at once, so a "T" with no touches after it still counts as input.
            input.touches.emplace();
            inTouches = true;
            break;
        case 'K':
        {
            const std::vector<std::string_view> masks = Split(rest, '/');
            std::uint32_t held = 0, pressed = 0;
            // Bits beyond the known keys are refused, so a mask cannot name a key that
            // Engine::EKey lacks.
            if (masks.size() != 2 || !ParseInteger(masks[0], held, 16) || !ParseInteger(masks[1], pressed, 16) ||
                (held & ~cKeyMask) != 0 || (pressed & ~cKeyMask) != 0)
            {
                why = fmt::format("\"{}\" is not a key state (K<held>/<pressed> in hex)", token);
                return false;
            }
            input.keysHeld = held;
            input.keysPressed = pressed;
            break;
        }
        case 'S':
        {
            const std::vector<std::string_view> xy = Split(rest, ',');
            glm::vec2 stick{0.0f};
            // Parses into a local first, so `input.stick` is set only when both axes are valid.
            if (xy.size() != 2 || !ParseFloat(xy[0], stick.x) || !ParseFloat(xy[1], stick.y) ||
                std::fabs(stick.x) > 1.0f || std::fabs(stick.y) > 1.0f)
            {
                why = fmt::format("\"{}\" is not a stick (S<x>,<y> in [-1, 1])", token);
                return false;
            }
            input.stick = stick;
            break;
        }
        case 'V':
        {
            const std::vector<std::string_view> parts = Split(rest, ',');
            int w = 0, h = 0;
            float dpi = 0.0f;
            if (parts.size() != 3 || !ParseInteger(parts[0], w) || !ParseInteger(parts[1], h) ||
                !ParseFloat(parts[2], dpi) || w <= 0 || h <= 0 || w > cMaxPixel || h > cMaxPixel || dpi < 0.0f)
            {
                why = fmt::format("\"{}\" is not a screen (V<width>,<height>,<dpi>)", token);
                return false;
            }
            input.screen = glm::ivec2(w, h);
            input.dpi = dpi;
            break;
        }
        case 'f':
        case 'F':
        case 'P':
        case 'p':
            if (!rest.empty())
            {
                why = fmt::format("\"{}\" is not an application event", token);
                return false;
            }
            input.events.push_back(code == 'f'   ? ReplayInput::EEvent::FocusLost
                                   : code == 'F' ? ReplayInput::EEvent::FocusGained
                                   : code == 'P' ? ReplayInput::EEvent::Paused
                                                 : ReplayInput::EEvent::Resumed);
            break;
        default:
            why = fmt::format("\"{}\" is not an input field", token);
            return false;
        }
    }
    // A line holding just a step, such as "5", is refused; ToText writes one only for an entry
    // that has no input.
    if (input.IsEmpty())
    {
        why = "an input line without input";
        return false;
    }
    return true;
}

// The seven tokens include the leading "c". Hashes are hex and the counts decimal, matching the
// format in ToText. On failure `check` may be partly filled, so the caller must drop it.
bool ParseCheckLine(std::string_view line, ReplayCheck& check, std::string& why)
{
    const std::vector<std::string_view> tokens = Split(line, ' ');
    if (tokens.size() != 7 || !ParseInteger(tokens[1], check.frame) || !ParseInteger(tokens[2], check.bodies, 16) ||
        !ParseInteger(tokens[3], check.characters, 16) || !ParseInteger(tokens[4], check.kills) ||
        !ParseInteger(tokens[5], check.currency) || !ParseInteger(tokens[6], check.screens, 16) ||
        check.frame > cMaxFrame)
    {
        why = "a check is \"c FRAME BODIES CHARACTERS KILLS CURRENCY SCREENS\"";
        return false;
    }
    return true;
}

} // namespace

// Call it on the recorded check and pass the replay's own as `other`, or the messages name the
// wrong side. The frame is not compared here, though operator== does compare it.
std::vector<std::string> ReplayCheck::Differences(const ReplayCheck& other) const
{
    std::vector<std::string> differences;
    if (bodies != other.bodies)
        differences.push_back(fmt::format("bodies (positions {:08x}, recorded {:08x})", other.bodies, bodies));
    if (characters != other.characters)
        differences.push_back(
            fmt::format("characters (positions {:08x}, recorded {:08x})", other.characters, characters));
    if (kills != other.kills)
        differences.push_back(fmt::format("kills ({}, recorded {})", other.kills, kills));
    if (currency != other.currency)
        differences.push_back(fmt::format("currency ({}, recorded {})", other.currency, currency));
    if (screens != other.screens)
        differences.push_back(fmt::format("screens ({:08x}, recorded {:08x})", other.screens, screens));
    return differences;
}

// Tests whether the fields are set, not what they hold: an empty touch list is a change. dpi is
// not looked at because it travels with `screen`.
bool ReplayInput::IsEmpty() const
{
    return !touches && !keysHeld && !keysPressed && !stick && !screen && events.empty();
}

// Compares whole names, so a path with folders in it never matches. ReplayDataFolder.cpp keeps its
// own list of the same names for capturing.
bool ReplayFile::IsSavedFileName(const std::string& name)
{
    return name == "prefs.json" || name == "CareerData.ZKT";
}

// The settings must come before the "input" line, and "build" must be among them, or Parse refuses
// the result.
std::string ReplayFile::ToText() const
{
    std::string text = fmt::format("{} {}\n", cMagic, cVersion);
    text += fmt::format("build {}\n", OrDash(build));
    text += fmt::format("seed {}\n", seed);
    // Written in hex so that a frame time such as 1/60, which has no finite decimal or binary
    // form, comes back as the same float.
    text += fmt::format("fixed-dt {}\n", ExactFloat(fixedDelta));
    text += fmt::format("scene {}\n", OrDash(scene));
    text += fmt::format("channel {}\n", OrDash(channel));
    text += fmt::format("ads {}\n", OrDash(readiness));
    text += fmt::format("cohort {}\n", OrDash(cohort));
    text += fmt::format("cohort-seed {}\n", cohortSeed);
    text += fmt::format("show-from {}\n", showFrom);
    // A missing file is written as "-" and an empty one as nothing after the space, so the two
    // stay distinct when read back.
    for (const SavedFile& file : files)
        text += fmt::format("file {} {}\n", file.name, file.bytes ? Base64::Encode(*file.bytes) : "-");
    text += "input\n";
    // Input and checks interleave in frame order; a check at a frame comes
    // after that frame's input (it sees the state the input led to later).
    std::uint64_t previous = 0;
    // Moves forward only, across both loops, so each check is written once. `checks` must be in
    // ascending frame order, as Parse demands.
    std::size_t check = 0;
    for (const ReplayInput& input : inputs)
    {
        while (check < checks.size() && checks[check].frame <= input.frame)
        {
            const ReplayCheck& c = checks[check++];
            text += fmt::format("c {} {:08x} {:08x} {} {} {:08x}\n", c.frame, c.bodies, c.characters, c.kills,
                                c.currency, c.screens);
        }
        text += InputLine(input, previous);
        text += '\n';
        // Steps chain from line to line: inputs at frames 10, 12 and 20 are written as 10, 2 and
        // 8.
        previous = input.frame;
    }
    // Writes the checks left over after the last input, or all of them when there was no input.
    for (; check < checks.size(); ++check)
    {
        const ReplayCheck& c = checks[check];
        text += fmt::format("c {} {:08x} {:08x} {} {} {:08x}\n", c.frame, c.bodies, c.characters, c.kills,
                            c.currency, c.screens);
    }
    text += fmt::format("end {}\n", endFrame);
    return text;
}

// Goes line by line through three stages: settings until "input", then records until "end", then
// nothing more. The result is built in a local and returned only at the very end, so a caller
// never gets half a replay.
std::optional<ReplayFile> ReplayFile::Parse(const std::string& text, std::string& error)
{
    ReplayFile file;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    bool inInput = false;
    bool ended = false;
    bool haveBuild = false;
    std::uint64_t previousInput = 0;
    std::uint64_t previousCheck = 0;
    // Captures lineNumber by reference, so the message names the line being read at the time of
    // the call.
    auto fail = [&](const std::string& why)
    {
        error = fmt::format("line {}: {}", lineNumber, why);
        return std::nullopt;
    };
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        // Without a final newline this goes one past the end of the text, which the loop condition
        // also treats as finished.
        start = end + 1;
        ++lineNumber;
        // Lets files with CRLF line ends through; the control character test just below would
        // refuse the '\r'.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!IsPrintableValue(line))
            return fail("a control character (not a replay written by the game)");
        if (lineNumber == 1)
        {
            // The version must match exactly. The magic word alone only picks the clearer message.
            if (line != fmt::format("{} {}", cMagic, cVersion))
                return fail(line.starts_with(cMagic) ? fmt::format("a replay of another version (this game reads "
                                                                   "version {})",
                                                                   cVersion)
                                                     : "not a vaultline replay");
            continue;
        }
        if (ended)
            return fail("text after the end line");
        if (!inInput)
        {
            if (line == "input")
            {
                // The build is the one setting that must be present, and "build -" satisfies it.
                // Settings left out keep the defaults of ReplayFile.
                if (!haveBuild)
                    return fail("the input starts before the build is named");
                inInput = true;
                continue;
            }
            // Splits at the first space only, so a value may itself contain spaces.
            const std::size_t space = line.find(' ');
            if (space == std::string_view::npos)
                return fail(fmt::format("\"{}\" is not a \"key value\" line", line));
            const std::string_view key = line.substr(0, space);
            const std::string_view value = line.substr(space + 1);
            // Branches with a numeric value narrow `ok` further, and one test after the chain
            // reports the failure for them all. A frame time must be above 0 and at most a third
            // of a second.
            bool ok = !value.empty();
            if (key == "build")
            {
                file.build = FromDash(value);
                haveBuild = ok;
            }
            else if (key == "seed")
                ok = ok && ParseInteger(value, file.seed);
            else if (key == "fixed-dt")
                ok = ok && ParseFloat(value, file.fixedDelta) && file.fixedDelta > 0.0f &&
                     file.fixedDelta <= 1.0f / 3.0f;
            else if (key == "scene")
                file.scene = FromDash(value);
            else if (key == "channel")
                file.channel = FromDash(value);
            else if (key == "ads")
                file.readiness = FromDash(value);
            else if (key == "cohort")
                file.cohort = FromDash(value);
            else if (key == "cohort-seed")
                ok = ok && ParseInteger(value, file.cohortSeed);
            else if (key == "show-from")
                ok = ok && ParseInteger(value, file.showFrom) && file.showFrom <= cMaxFrame;
            else if (key == "file")
            {
                // With no second space `gap` is npos and the name takes the whole value, which the
                // error message then quotes.
                const std::size_t gap = value.find(' ');
                SavedFile saved;
                saved.name = std::string(value.substr(0, gap));
                if (gap == std::string_view::npos || !IsSavedFileName(saved.name))
                    return fail(fmt::format("\"{}\" is not a file a replay may carry", saved.name));
                for (const SavedFile& other : file.files)
                    if (other.name == saved.name)
                        return fail(fmt::format("the file {} is carried twice", saved.name));
                const std::string_view bytes = value.substr(gap + 1);
                // The dash is outside the base64 alphabet, so it can't be mistaken for file
                // contents.
                if (bytes != "-")
                {
                    saved.bytes = Base64::Decode(bytes);
                    if (!saved.bytes)
                        return fail(fmt::format("the file {} is not valid base64", saved.name));
                }
                file.files.push_back(std::move(saved));
            }
            else
                return fail(fmt::format("unknown setting \"{}\"", key));
            if (!ok)
                return fail(fmt::format("\"{}\" is not a valid {}", value, key));
            continue;
        }
        if (line.starts_with("end "))
        {
            if (!ParseInteger(line.substr(4), file.endFrame) || file.endFrame > cMaxFrame)
                return fail("the end line is \"end FRAME\"");
            // With the end at 600, an input at 600 is refused but a check at 600 is allowed, since
            // the final state is compared there.
            if ((!file.inputs.empty() && file.inputs.back().frame >= file.endFrame) ||
                (!file.checks.empty() && file.checks.back().frame > file.endFrame))
                return fail("the end comes before the recorded frames");
            ended = true;
            continue;
        }
        if (line.starts_with("c "))
        {
            ReplayCheck check;
            std::string why;
            if (!ParseCheckLine(line, check, why))
                return fail(why);
            // The test on `checks` lets the first check be at frame 0, where previousCheck already
            // stands.
            if (!file.checks.empty() && check.frame <= previousCheck)
                return fail("checks go back in time");
            previousCheck = check.frame;
            file.checks.push_back(check);
            continue;
        }
        ReplayInput input;
        std::string why;
        // previousInput starts at 0, so the first line's step is its absolute frame.
        if (!ParseInputLine(line, previousInput, input, why))
            return fail(why);
        // A step of 0 is allowed only on the first input line, where it means frame 0.
        if (!file.inputs.empty() && input.frame == previousInput)
            return fail("two input lines for one frame");
        previousInput = input.frame;
        file.inputs.push_back(std::move(input));
    }
    if (lineNumber == 0)
    {
        lineNumber = 1;
        return fail("an empty file");
    }
    if (!ended)
    {
        ++lineNumber;
        return fail("the file ends without its end line (cut short?)");
    }
    return file;
}

} // namespace DefaultNamespace
