/*
 * Offers the mesh of its own object to a combining tool, one entry per filled material slot.
 * CombinableMeshes reads the renderer and the filter afresh on each call, and OnPostCombine may
 * then remove the object they sit on.
 */
#include "game/World/DefaultCombinableMesh.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace DefaultNamespace::Game::Scripts::World
{

VL_REGISTER_COMPONENT(DefaultCombinableMesh);

void DefaultCombinableMesh::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "destroyObjectAfterCombine", destroyObjectAfterCombine);
}

std::vector<CombinableMeshModel> DefaultCombinableMesh::CombinableMeshes()
{
    std::vector<CombinableMeshModel> meshes;
    const auto* renderer = Owner().GetComponent<Engine::MeshRenderer>();
    auto* filter = Owner().GetComponent<Engine::MeshFilter>();
    if (!renderer || !filter)
        return meshes;
    const std::vector<Engine::MaterialPtr>& materials = renderer->SharedMaterials();
    for (std::size_t slot = 0; slot < materials.size(); ++slot)
    {
        // An empty slot gives no entry, but the others keep their slot number as SubMeshIndex:
        // slots {A, none, B} yield indexes 0 and 2.
        if (!materials[slot])
            continue;
        meshes.push_back({materials[slot]->Name(), Engine::Ref<Engine::MeshFilter>(filter), materials[slot],
                          static_cast<int>(slot)});
    }
    return meshes;
}

void DefaultCombinableMesh::OnPostCombine()
{
    if (destroyObjectAfterCombine)
        GetWorld().Destroy(Owner());
}

} // namespace DefaultNamespace::Game::Scripts::World
