/*
 * Works on an object together with its descendants: one function merges renderer bounds into a
 * single world box, the other sets a layer throughout the subtree. The first gathers into one
 * optional shared by the whole walk; the second checks its argument, then recurses through a
 * helper.
 */
#include "library/Miscellaneous/ExtensionMethods/GameObjects.h"

#include "engine/core/Assert.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects
{

namespace
{
// Does not check the layer itself, so callers must do so first.
void SetLayerInternal(Engine::GameObject& object, int layer)
{
    object.SetLayer(layer);
    for (Engine::Transform* child : object.GetTransform().Children())
        SetLayerInternal(child->Owner(), layer);
}
} // namespace

std::optional<Engine::Bounds> CalculateBounds(Engine::GameObject& object)
{
    // Starts empty rather than as a default box, which could pull an unrelated point into the
    // union; the first accepted bounds become the start.
    std::optional<Engine::Bounds> total;
    auto add = [&](const Engine::Component& renderer, const std::optional<Engine::Bounds>& bounds)
    {
        // A renderer without bounds, or one that is disabled, must not widen the box.
        if (!bounds || !renderer.IsActiveAndEnabled())
            return;
        if (total)
            total->Encapsulate(*bounds);
        else
            total = bounds;
    };
    object.Walk(
        [&](Engine::GameObject& node)
        {
            for (const auto& component : node.Components())
            {
                if (auto* mesh = dynamic_cast<Engine::MeshRenderer*>(component.get()))
                    add(*mesh, mesh->WorldBounds());
                else if (auto* sprite = dynamic_cast<Engine::SpriteRenderer*>(component.get()))
                    add(*sprite, sprite->WorldBounds());
                else if (auto* line = dynamic_cast<Engine::LineRenderer*>(component.get()))
                    add(*line, line->WorldBounds());
            }
            return true;
        },
        false);
    return total;
}

void SetLayerRecursive(Engine::GameObject& object, int layer)
{
    // Checked once before the recursion, so a refused number leaves the whole subtree unchanged:
    // 31 passes, -1 and 32 do not.
    if (!VL_VERIFY(layer >= 0 && layer < 32, "SetLayerRecursive: layer {} is not in 0..31", layer))
        return;
    SetLayerInternal(object, layer);
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::GameObjects
