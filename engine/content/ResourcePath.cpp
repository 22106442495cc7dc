/*
 * Walks a resource name segment by segment and refuses it at the first broken rule.
 */
#include "engine/content/ResourcePath.h"

#include <algorithm>

namespace Engine
{

bool IsSafeResourcePath(std::string_view path)
{
    // The explicit length 3 keeps the NUL in the set.
    if (path.empty() || path.front() == '/' ||
        path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Using <= also tests what follows a final '/': "a/" ends in an empty segment and is refused.
    while (start <= path.size())
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace Engine
