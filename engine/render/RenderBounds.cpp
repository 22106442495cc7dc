/*
 * Walks an object's tree and merges the world boxes of its enabled mesh, line and sprite renderers
 * into one, or returns nothing when none of them has a box.
 */
#include "engine/render/RenderBounds.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Engine::RenderBounds
{

std::optional<Bounds> Calculate(GameObject& object)
{
    std::optional<Bounds> total;
    // The first box is taken as it is; starting from a default box could stretch the union to a
    // place where nothing is drawn.
    auto add = [&](const std::optional<Bounds>& bounds)
    {
        if (!bounds)
            return;
        if (total)
            total->Encapsulate(*bounds);
        else
            total = bounds;
    };
    object.Walk(
        [&](GameObject& node)
        {
            for (const auto& component : node.Components())
            {
                if (!component->IsEnabled())
                    continue;
                if (auto* mesh = dynamic_cast<MeshRenderer*>(component.get()))
                    add(mesh->WorldBounds());
                else if (auto* line = dynamic_cast<LineRenderer*>(component.get()))
                    add(line->WorldBounds());
                else if (auto* sprite = dynamic_cast<SpriteRenderer*>(component.get()))
                    add(sprite->WorldBounds());
            }
            // True keeps the walk going into the children.
            return true;
        },
        false);
    return total;
}

} // namespace Engine::RenderBounds
