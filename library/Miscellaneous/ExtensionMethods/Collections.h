#pragma once

#include "engine/core/Assert.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Picks from lists. The random picks draw from the engine's platform-stable
// sources. Picking from an empty list is reported as a misuse (VL_VERIFY)
// and yields a value-initialised element, never an out-of-range read.
namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Collections
{

// The element at a uniformly random index of the game-wide source.
template <class T>
T GetRandom(const std::vector<T>& list)
{
    if (!VL_VERIFY(!list.empty(), "GetRandom: the list is empty"))
        return T{};
    return list[static_cast<std::size_t>(Engine::Random::Global().Next(static_cast<int>(list.size())))];
}

// The element at index Next(count) of a new generator seeded with `seed`:
// the same seed gives the same pick.
template <class T>
T GetRandom(const std::vector<T>& list, std::uint64_t seed)
{
    if (!VL_VERIFY(!list.empty(), "GetRandom: the list is empty"))
        return T{};
    Engine::Random random(seed);
    return list[static_cast<std::size_t>(random.Next(static_cast<int>(list.size())))];
}

// Two distinct elements (by position) in random order; fewer when the list
// is shorter.
template <class T>
std::vector<T> GetRandoms(const std::vector<T>& list)
{
    std::vector<std::pair<float, std::size_t>> keyed;
    keyed.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        keyed.emplace_back(Engine::Random::Global().Value(), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> picked;
    for (std::size_t i = 0; i < keyed.size() && i < 2; ++i)
        picked.push_back(list[keyed[i].second]);
    return picked;
}

// Appends every T on `node` and its descendants, depth first.
template <class T>
void AddComponentsInChildren(std::vector<T*>& list, Engine::GameObject& node, bool includeInactiveChildren)
{
    for (T* found : node.GetComponentsInChildren<T>(includeInactiveChildren))
        list.push_back(found);
}

// The element at `index` clamped to [0, count - 1].
template <class T>
T GetClamped(const std::vector<T>& list, int index)
{
    if (!VL_VERIFY(!list.empty(), "GetClamped: the list is empty"))
        return T{};
    const int last = static_cast<int>(list.size()) - 1;
    return list[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// Past the end wraps around (index modulo count); any negative index gives
// the last element.
template <class T>
T GetLooped(const std::vector<T>& list, int index)
{
    if (!VL_VERIFY(!list.empty(), "GetLooped: the list is empty"))
        return T{};
    const int count = static_cast<int>(list.size());
    if (index < 0)
        return list.back();
    return list[static_cast<std::size_t>(index >= count ? index % count : index)];
}

// Position of the first element for which `predicate` holds, or -1.
template <class Sequence, class Predicate>
int IndexOf(const Sequence& sequence, Predicate predicate)
{
    int index = 0;
    for (const auto& element : sequence)
    {
        if (predicate(element))
            return index;
        ++index;
    }
    return -1;
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Collections
