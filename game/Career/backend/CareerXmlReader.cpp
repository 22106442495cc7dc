/*
 * Turns two XML catalogues, career goals and characters, into plain records, refusing a whole
 * catalogue at its first bad entry. FindRoot parses the text and picks the root, the element
 * helpers walk its children, and ParseNumber and ParseInt turn text into numbers. Errors are built
 * from the inside out: the helper names the bad value and its caller puts the level, goal or
 * character position in front. Results gather in a local list that replaces the caller's at the
 * end, so a failed read leaves the caller with an empty list.
 */
#include "game/Career/CareerXmlReader.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <charconv>
#include <limits>
#include <set>
#include <sstream>

namespace DefaultNamespace
{
namespace
{

// Comments and processing instructions are parsed so that they count as
// top-level nodes the way the catalogue's rule ("the second top-level node")
// sees them, and so that they can be recognised and skipped inside.
constexpr unsigned cParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                                 pugi::parse_pi | pugi::parse_doctype;

// Tab to carriage return is one unbroken run of character codes that also holds line feed,
// vertical tab and form feed. Unlike std::isspace, this test ignores the locale and can take a
// negative char.
bool IsWhite(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A decimal int32 with optional sign and surrounding white space, as the
// catalogues were always written.
bool ParseInt(std::string_view text, int& value)
{
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
    // from_chars takes a leading '-' but not '+'.
    if (!text.empty() && text.front() == '+')
    {
        text.remove_prefix(1);
        // Keeps "+-5" out: with the plus removed, from_chars would accept the rest as -5.
        if (text.empty() || text.front() < '0' || text.front() > '9')
            return false;
    }
    const char* end = text.data() + text.size();
    auto [stop, failure] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "12a" fails although from_chars reads 12 from it. Empty
    // text and numbers beyond int fail through the error code.
    return failure == std::errc() && stop == end;
}

// Goes depth first in document order and passes over comments and instructions, so a 1 and a 2
// with a comment between them join to "12".
void AppendText(const pugi::xml_node& node, std::string& out)
{
    for (const pugi::xml_node& child : node.children())
    {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
        else if (child.type() == pugi::node_element)
            AppendText(child, out);
    }
}

std::string InnerText(const pugi::xml_node& node)
{
    std::string text;
    AppendText(node, text);
    return text;
}

// Writes the children back as XML, so nested tags survive and an ampersand stays escaped, where
// InnerText would give the bare characters. The raw format adds no indentation or line breaks.
std::string InnerMarkup(const pugi::xml_node& node)
{
    std::ostringstream out;
    for (const pugi::xml_node& child : node.children())
        child.print(out, "", pugi::format_raw);
    return out.str();
}

// The nodes are handles into the parsed document, so they are valid only while that document
// lives.
std::vector<pugi::xml_node> ElementChildren(const pugi::xml_node& node)
{
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node& child : node.children())
        if (child.type() == pugi::node_element)
            elements.push_back(child);
    return elements;
}

std::string Quoted(std::string_view text)
{
    constexpr std::size_t cShown = 40;
    // A value of 40 bytes is shown whole; one of 41 is cut to 40 and followed by dots.
    if (text.size() > cShown)
        return fmt::format("\"{}...\"", text.substr(0, cShown));
    return fmt::format("\"{}\"", text);
}

// Writes error on failure only, and without a position, which the caller has to add.
bool ParseNumber(const pugi::xml_node& node, std::string_view what, int& value, std::string& error)
{
    const std::string text = InnerText(node);
    if (ParseInt(text, value))
        return true;
    error = fmt::format("{} {} is not a number", what, Quoted(text));
    return false;
}

// Loads the document and finds its root by the catalogues' rule.
bool FindRoot(std::string_view xml, pugi::xml_document& document, pugi::xml_node& root, std::string& error)
{
    // load_buffer parses a copy, so xml need not outlive this call. The root handed back points
    // into document, which the caller must keep alive while using it.
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), cParseFlags);
    if (!parsed)
    {
        error = fmt::format("not well-formed XML at byte {}: {}", parsed.offset, parsed.description());
        return false;
    }
    // In a file that holds just a root element, the root is the first node and second is null, so
    // the file is refused. A doctype counts as a node too, so one between the declaration and the
    // root is refused below.
    const pugi::xml_node first = document.first_child();
    const pugi::xml_node second = first ? first.next_sibling() : pugi::xml_node();
    if (!second)
    {
        error = "the document needs an XML declaration followed by its root element";
        return false;
    }
    if (second.type() != pugi::node_element)
    {
        // A comment or instruction here would otherwise silently stand in
        // for the root and empty the catalogue.
        error = "the node after the XML declaration must be the root element";
        return false;
    }
    root = second;
    return true;
}

// Takes the values by place, not by element name: the first child element is the count, the second
// the gift, and further ones are ignored. Levels are numbered from the size of goal.LevelInfo (0
// entries gives level 1), so it must be empty on entry.
bool ReadLevels(const pugi::xml_node& levelInfo, CareerData& goal, std::string& error)
{
    for (const pugi::xml_node& levelNode : ElementChildren(levelInfo))
    {
        CareerLevelData level;
        level.Level = static_cast<int>(goal.LevelInfo.size()) + 1;
        const std::vector<pugi::xml_node> values = ElementChildren(levelNode);
        if (values.size() < 2)
        {
            error = fmt::format("level {}: needs a Count and a Gift element", level.Level);
            return false;
        }
        std::string valueError;
        // The test stops at the first failure, so valueError names the first bad value.
        if (!ParseNumber(values[0], "Count", level.Count, valueError) ||
            !ParseNumber(values[1], "Gift", level.Gift, valueError))
        {
            error = fmt::format("level {}: {}", level.Level, valueError);
            return false;
        }
        goal.LevelInfo.push_back(level);
    }
    return true;
}

bool ReadGoal(const pugi::xml_node& node, CareerData& goal, std::string& error)
{
    for (const pugi::xml_node& child : node.children())
    {
        // Text and comments get an empty name, which matches no branch; elements with unknown
        // names are passed over in the same way.
        const std::string_view name = child.type() == pugi::node_element ? child.name() : "";
        if (name == "ID")
        {
            if (!ParseNumber(child, "ID", goal.ID, error))
                return false;
        }
        else if (name == "Name")
            goal.Name = InnerMarkup(child);
        else if (name == "Desc")
            goal.Desc = InnerMarkup(child);
        else if (name == "LevelInfo")
        {
            // A repeated LevelInfo replaces the earlier one. Without the clear, its levels would
            // be numbered on from those already read.
            goal.LevelInfo.clear();
            if (!ReadLevels(child, goal, error))
                return false;
        }
    }
    return true;
}

} // namespace

bool CareerXmlReader::ReadCareer(std::string_view xml, std::vector<CareerData>& goals, std::string& error)
{
    goals.clear();
    pugi::xml_document document;
    pugi::xml_node root;
    if (!FindRoot(xml, document, root, error))
        return false;
    std::vector<CareerData> read;
    for (const pugi::xml_node& node : ElementChildren(root))
    {
        // Entries join the list after passing their checks, so its size plus one is this entry's
        // place, counted from 1.
        const int position = static_cast<int>(read.size()) + 1;
        CareerData goal;
        std::string goalError;
        if (!ReadGoal(node, goal, goalError))
        {
            error = fmt::format("goal {}: {}", position, goalError);
            return false;
        }
        // This check guarantees that the goal with id n sits at index n - 1 of the result.
        if (goal.ID != position)
        {
            error = fmt::format("goal {}: has ID {}; goals must carry the ids 1, 2, 3 ... in order", position,
                                goal.ID);
            return false;
        }
        if (goal.LevelInfo.empty())
        {
            error = fmt::format("goal {}: has no levels", position);
            return false;
        }
        read.push_back(std::move(goal));
    }
    // A root without goals is accepted and gives an empty list, whereas ReadCharacters refuses an
    // empty catalogue.
    goals = std::move(read);
    return true;
}

// Characters may come in any id order, provided no id repeats. The cost is the first child
// element, whatever its name.
bool CareerXmlReader::ReadCharacters(std::string_view xml, std::vector<GameItem>& characters,
                                     std::string& error)
{
    characters.clear();
    pugi::xml_document document;
    pugi::xml_node root;
    if (!FindRoot(xml, document, root, error))
        return false;
    std::vector<GameItem> read;
    std::set<int> ids;
    for (const pugi::xml_node& node : ElementChildren(root))
    {
        const int position = static_cast<int>(read.size()) + 1;
        GameItem character;
        const pugi::xml_attribute id = node.attribute("id");
        if (!id)
        {
            error = fmt::format("character {}: has no \"id\" attribute", position);
            return false;
        }
        if (!ParseInt(id.value(), character.ID))
        {
            error = fmt::format("character {}: id {} is not a number", position, Quoted(id.value()));
            return false;
        }
        const std::vector<pugi::xml_node> values = ElementChildren(node);
        if (values.empty())
        {
            error = fmt::format("character {}: has no cost element", position);
            return false;
        }
        if (std::string costError; !ParseNumber(values[0], "cost", character.Cost, costError))
        {
            error = fmt::format("character {}: {}", position, costError);
            return false;
        }
        // The second member of insert's result is false when the set already holds the id.
        if (!ids.insert(character.ID).second)
        {
            error = fmt::format("character {}: id {} is listed twice", position, character.ID);
            return false;
        }
        read.push_back(character);
    }
    if (read.empty())
    {
        error = "the character catalogue lists no characters";
        return false;
    }
    characters = std::move(read);
    return true;
}

} // namespace DefaultNamespace
