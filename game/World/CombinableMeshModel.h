#pragma once

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Ref.h"

#include <string>

namespace DefaultNamespace::Game::Scripts::World
{

// One mesh-and-material pair a mesh-combining tool may merge with others
// of the same material.
struct CombinableMeshModel
{
    std::string Id;
    Engine::Ref<Engine::MeshFilter> MeshFilter;
    Engine::MaterialPtr SharedMaterial;
    int SubMeshIndex = 0;
};

} // namespace DefaultNamespace::Game::Scripts::World
