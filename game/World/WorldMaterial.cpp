/*
 * Copies one material table entry for a level and hands the entry's fields to the engine's field
 * visitor.
 */
#include "game/World/WorldMaterial.h"

#include "engine/render/AssetField.h"

namespace DefaultNamespace::Game::Scripts::World
{

WorldMaterial WorldMaterial::Instantiate() const
{
    WorldMaterial copy;
    copy.worldMaterialType = worldMaterialType;
    // An entry without a material is copied with a null one, so users of the copy must check.
    copy.material = material ? material->Duplicate() : nullptr;
    copy.materialPath = materialPath;
    return copy;
}

void WorldMaterial::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "worldMaterialType", worldMaterialType);
    Engine::AssetField(visitor, "material", material, materialPath);
}

} // namespace DefaultNamespace::Game::Scripts::World
