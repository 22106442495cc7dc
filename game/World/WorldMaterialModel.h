#pragma once

#include "game/World/WorldMaterial.h"

#include <vector>

namespace DefaultNamespace::Game::Scripts::World
{

// The table of materials level geometry is drawn with, one entry per
// world colour (Ground, Object and Accent must all be there).
struct WorldMaterialModel
{
    std::vector<WorldMaterial> worldMaterials;

    // A table of copies, in the same order: a level styles its own.
    WorldMaterialModel Instantiate() const;
    // The material of the first entry of `type`; null when there is none.
    Engine::MaterialPtr Find(WorldMaterialTypes type) const;
    void Reflect(Engine::FieldVisitor& visitor);
};

} // namespace DefaultNamespace::Game::Scripts::World
