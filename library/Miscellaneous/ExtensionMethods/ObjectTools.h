#pragma once

#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/glm.hpp>

// Copies of scene objects placed at a world position.
namespace LibraryOrlix::Miscellaneous::ExtensionMethods::ObjectTools
{

// A copy of `original`'s object under `parent` at world `position`. With
// `transformationIsAdditive` the position is `position` + the original's
// world position and the rotation the original's world rotation (a template
// authored at an offset keeps that offset). Returns the copy's T.
template <class T>
T* Instantiate(T& original, const glm::vec3& position, Engine::Transform* parent,
               bool transformationIsAdditive)
{
    Engine::GameObject& source = original.Owner();
    Engine::GameObject* copy = source.GetWorld().Instantiate(source, parent);
    if (!copy)
        return nullptr;
    if (transformationIsAdditive)
        copy->GetTransform().SetPositionAndRotation(position + source.GetTransform().Position(),
                                                    source.GetTransform().Rotation());
    else
        copy->GetTransform().SetPosition(position);
    return copy->GetComponent<T>();
}

// The same through the injection container: every component of the copy is
// injected from `container` before any of them wakes.
template <class T>
T* InstantiatePrefabForComponent(Engine::Container& container, T& original, const glm::vec3& position,
                                 Engine::Transform* parent)
{
    Engine::GameObject* copy = container.Instantiate(original.Owner(), parent);
    if (!copy)
        return nullptr;
    copy->GetTransform().SetPosition(position);
    return copy->GetComponent<T>();
}

// A plain object: a copy under `parent` at world `position`.
inline Engine::GameObject* Instantiate(Engine::GameObject& original, const glm::vec3& position,
                                       Engine::Transform* parent)
{
    Engine::GameObject* copy = original.GetWorld().Instantiate(original, parent);
    if (copy)
        copy->GetTransform().SetPosition(position);
    return copy;
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::ObjectTools
