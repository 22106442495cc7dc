/*
 * Builds a page with one switch for each pair of named layers, followed by read-only rows for the
 * named masks. The switches ask the physics world at each read and edit, while the mask rows
 * repeat what was copied when the page was built. The callbacks keep a plain pointer to the
 * physics system, which must therefore outlive the page.
 */
#include "engine/debug/LayerMatrixPage.h"

#include "engine/debug/DebugPage.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/LayerTable.h"

namespace Engine
{

std::shared_ptr<DebugPage> MakeLayerMatrixPage(PhysicsSystem& physics, const LayerTable& layers)
{
    auto page = std::make_shared<DebugPage>("Layers");
    for (int a = 0; a < LayerTable::cCount; ++a)
    {
        const std::string& nameA = layers.LayerToName(a);
        if (nameA.empty())
            continue;
        // Starting at a lists each pair once, a layer with itself included: layers 0 and 1 give
        // 0-0, 0-1 and 1-1.
        for (int b = a; b < LayerTable::cCount; ++b)
        {
            const std::string& nameB = layers.LayerToName(b);
            if (nameB.empty())
                continue;
            PhysicsSystem* world = &physics;
            page->AddBool(
                "Collides: " + nameA, nameA + " x " + nameB,
                [world, a, b] { return world->GetPhysicsWorld().GetCollisionMatrix().Collides(a, b); },
                [world, a, b](bool collides)
                {
                    // Changes a copy of the current matrix and hands it back whole, so the other
                    // pairs keep their settings.
                    CollisionMatrix matrix = world->GetPhysicsWorld().GetCollisionMatrix();
                    matrix.SetCollides(a, b, collides);
                    world->GetPhysicsWorld().SetCollisionMatrix(matrix);
                },
                DebugPropertyInfo::Named(nameB));
        }
    }
    for (const auto& [name, mask] : layers.NamedMasks())
        for (int layer = 0; layer < LayerTable::cCount; ++layer)
            if (!layers.LayerToName(layer).empty())
            {
                const bool contains = mask.Contains(layer);
                page->AddBool(
                    "Mask: " + name, name + " has " + layers.LayerToName(layer),
                    [contains] { return contains; }, {}, DebugPropertyInfo::Named(layers.LayerToName(layer)));
            }
    return page;
}

} // namespace Engine
