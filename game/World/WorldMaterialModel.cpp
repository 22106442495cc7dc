/*
 * Copies the material table entry by entry and finds a material by scanning it in order.
 */
#include "game/World/WorldMaterialModel.h"

namespace DefaultNamespace::Game::Scripts::World
{

WorldMaterialModel WorldMaterialModel::Instantiate() const
{
    WorldMaterialModel copy;
    copy.worldMaterials.reserve(worldMaterials.size());
    for (const WorldMaterial& entry : worldMaterials)
        copy.worldMaterials.push_back(entry.Instantiate());
    return copy;
}

Engine::MaterialPtr WorldMaterialModel::Find(WorldMaterialTypes type) const
{
    // The first entry of the type ends the scan even if its material is null, so a later duplicate
    // is not reached.
    for (const WorldMaterial& entry : worldMaterials)
        if (entry.worldMaterialType == type)
            return entry.material;
    return nullptr;
}

void WorldMaterialModel::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "worldMaterials", worldMaterials);
}

} // namespace DefaultNamespace::Game::Scripts::World
