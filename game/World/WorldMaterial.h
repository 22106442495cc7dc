#pragma once

#include "game/World/WorldMaterialTypes.h"

#include "engine/render/Material.h"

#include <string>

namespace DefaultNamespace::Game::Scripts::World
{

// One of the level's shared materials and the world colour it takes.
struct WorldMaterial
{
    WorldMaterialTypes worldMaterialType = WorldMaterialTypes::Ground;
    Engine::MaterialPtr material;
    std::string materialPath;

    // The same type with a copy of the material, for one level of its own.
    WorldMaterial Instantiate() const;
    void Reflect(Engine::FieldVisitor& visitor);
};

} // namespace DefaultNamespace::Game::Scripts::World
