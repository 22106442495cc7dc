#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// JSON paths ("$.objects[2].children[0]") kept as links to their parents: a
// path one level deeper costs one small node instead of a copy of the
// whole text (a deep document would otherwise hold a quadratic amount of
// path text). A path is rendered only when an error names it.
class JsonPath
{
public:
    using Id = std::size_t;
    static constexpr Id cRoot = 0; // "$"

    JsonPath();

    Id Key(Id parent, std::string_view key);
    Id Index(Id parent, std::size_t index);
    std::string Render(Id path) const;

private:
    struct Node
    {
        Id parent;
        std::string key;
        std::size_t index;
        bool isIndex;
    };
    std::vector<Node> mNodes;
};

} // namespace Engine
