/*
 * Takes .NET type names apart by scanning for dots, plus signs and brackets, so that they can be
 * compared without namespace or assembly. Matches builds on the other two: Short on the outer
 * name, Arguments to split the generic part, then Short again on each piece. The pieces are views
 * into the caller's text, so that text must outlive them.
 */
#include "engine/serialization/nrbf/TypeName.h"

namespace Engine::Nrbf
{

std::string_view TypeName::Short(std::string_view fullName)
{
    const std::string_view plain = fullName.substr(0, fullName.find('['));
    const std::size_t separator = plain.find_last_of(".+");
    return separator == std::string_view::npos ? plain : plain.substr(separator + 1);
}

std::optional<std::vector<std::string_view>> TypeName::Arguments(std::string_view fullName)
{
    std::vector<std::string_view> arguments;
    const std::size_t open = fullName.find('[');
    // A plain name and a one-dimensional array such as "System.Int32[]" both give an empty list,
    // which differs from the nullopt of unbalanced brackets.
    if (open == std::string_view::npos || fullName.substr(open).starts_with("[]"))
        return arguments;
    // Walk "[[A, asm],[B, asm]]": each argument is one bracketed group at
    // depth 1, its type name ends at the first comma at depth 2.
    int depth = 0;
    std::size_t argumentStart = 0;
    bool nameDone = false;
    for (std::size_t i = open; i < fullName.size(); ++i)
    {
        const char c = fullName[i];
        if (c == '[')
        {
            ++depth;
            if (depth == 2)
            {
                argumentStart = i + 1;
                nameDone = false;
            }
        }
        else if (c == ']')
        {
            if (depth == 2 && !nameDone)
                arguments.push_back(fullName.substr(argumentStart, i - argumentStart));
            if (--depth < 0)
                return std::nullopt;
            if (depth == 0)
                return arguments;
        }
        else if (c == ',' && depth == 2 && !nameDone)
        {
            // A nested generic raises the depth to 3 and 4, so its own commas are passed over and
            // it stays whole as one argument.
            arguments.push_back(fullName.substr(argumentStart, i - argumentStart));
            nameDone = true;
        }
    }
    return std::nullopt;
}

bool TypeName::Matches(std::string_view fullName, std::string_view shortName,
                       const std::vector<std::string_view>& arguments)
{
    if (Short(fullName) != shortName)
        return false;
    const auto actual = Arguments(fullName);
    if (!actual || actual->size() != arguments.size())
        return false;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (Short((*actual)[i]) != arguments[i])
            return false;
    return true;
}

} // namespace Engine::Nrbf
