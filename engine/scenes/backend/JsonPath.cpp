/*
 * Appends one node per path step and hands out its array position as the id, which stays valid
 * because nodes are never removed; rendering climbs from a node to the root, then writes the
 * collected steps in reverse.
 */
#include "engine/scenes/backend/JsonPath.h"

namespace Engine
{

JsonPath::JsonPath()
{
    mNodes.push_back({cRoot, "$", 0, false});
}

JsonPath::Id JsonPath::Key(Id parent, std::string_view key)
{
    mNodes.push_back({parent, std::string(key), 0, false});
    return mNodes.size() - 1;
}

JsonPath::Id JsonPath::Index(Id parent, std::size_t index)
{
    mNodes.push_back({parent, {}, index, true});
    return mNodes.size() - 1;
}

std::string JsonPath::Render(Id path) const
{
    std::vector<Id> chain;
    for (Id at = path; at != cRoot; at = mNodes[at].parent)
        chain.push_back(at);
    std::string text = "$";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        const Node& node = mNodes[*it];
        text += node.isIndex ? "[" + std::to_string(node.index) + "]" : "." + node.key;
    }
    return text;
}

} // namespace Engine
