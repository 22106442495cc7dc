#pragma once

#include "engine/render/Bounds.h"
#include "engine/scene/GameObject.h"

#include <optional>

#include <string_view>
#include <vector>

// Hierarchy walks over scene objects.
namespace LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects
{

// Among the direct children of `parent`, in child order, the first tagged
// `tag`; its T, or null when that child has none. Grandchildren are not
// searched.
template <class T>
T* FindComponentInChildWithTag(Engine::GameObject& parent, std::string_view tag)
{
    for (Engine::Transform* child : parent.GetTransform().Children())
        if (child->Owner().Tag() == tag)
            return child->Owner().GetComponent<T>();
    return nullptr;
}

// For each direct child in order: its T when tagged `tag` (null for a tagged
// child without one), then, when `recursive`, the same search below that
// child (depth first).
template <class T>
std::vector<T*> FindComponentsInChildrenWithTag(Engine::GameObject& parent, std::string_view tag,
                                                bool recursive)
{
    std::vector<T*> found;
    for (Engine::Transform* child : parent.GetTransform().Children())
    {
        Engine::GameObject& object = child->Owner();
        if (object.Tag() == tag)
            found.push_back(object.GetComponent<T>());
        if (recursive)
            for (T* deeper : FindComponentsInChildrenWithTag<T>(object, tag, true))
                found.push_back(deeper);
    }
    return found;
}

// The union of the world bounds of every renderer (mesh, sprite, line) that
// is drawn on the object and its active descendants; particle systems are
// left out (their bounds follow the particles). None when nothing renders.
std::optional<Engine::Bounds> CalculateBounds(Engine::GameObject& object);

// `layer` on the object and every descendant, inactive ones included, depth
// first. Refuses (and reports) a number outside 0..31.
void SetLayerRecursive(Engine::GameObject& object, int layer);

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects
