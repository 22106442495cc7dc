/*
 * Dresses the mesh renderers under a view in the level's materials, and clears the view away once
 * its meshes have been combined. Start asks the styling controller for one material per entry of
 * `materialTypes` and writes them over the renderers' slots. The controller is optional: without
 * it the renderers keep what they have.
 */
#include "game/World/WorldMaterialView.h"

#include "game/World/WorldStylingController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace DefaultNamespace::Game::Scripts::World
{

VL_REGISTER_COMPONENT(WorldMaterialView);

void WorldMaterialView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "materialTypes", materialTypes);
    Engine::Field(visitor, "isStatic", isStatic);
}

void WorldMaterialView::Inject(Engine::Injection& injection)
{
    injection.Optional(worldStylingController);
}

void WorldMaterialView::Start()
{
    UpdateMaterials();
}

void WorldMaterialView::OnPostCombine()
{
    if (!isStatic)
        return;
    // One other component anywhere below the owner, even a second view on a child, keeps the
    // object alive, and then only this view goes.
    bool onlyMeshes = true;
    for (Engine::Component* component : Owner().GetComponentsInChildren<Engine::Component>(true))
        if (component != this && !dynamic_cast<Engine::MeshRenderer*>(component) &&
            !dynamic_cast<Engine::MeshFilter*>(component))
            onlyMeshes = false;
    if (onlyMeshes)
        GetWorld().Destroy(Owner());
    else
        GetWorld().Destroy(*this);
}

void WorldMaterialView::UpdateMaterials()
{
    WorldStylingController* styling = worldStylingController.Get();
    if (!styling || materialTypes.empty())
        return;
    const std::vector<Engine::MaterialPtr> materials = styling->GetSharedMaterialArray(materialTypes);
    for (Engine::MeshRenderer* renderer : Owner().GetComponentsInChildren<Engine::MeshRenderer>(true))
    {
        // A slot whose type the table lacks keeps the renderer's own material.
        std::vector<Engine::MaterialPtr> slots = renderer->SharedMaterials();
        // The list grows but never shrinks: with two types, a renderer of three slots keeps its
        // third, and one of a single slot gains a second.
        slots.resize(std::max(slots.size(), materials.size()));
        for (std::size_t i = 0; i < materials.size(); ++i)
            if (materials[i])
                slots[i] = materials[i];
        renderer->SetSharedMaterials(std::move(slots));
    }
}

} // namespace DefaultNamespace::Game::Scripts::World
