#pragma once

#include "game/World/CombinableMeshModel.h"

#include <vector>

namespace DefaultNamespace::Game::Scripts::World
{

// Marks static level geometry that an authoring tool may merge into fewer
// meshes before a build (levels themselves move at a continue, so the
// engine's own static batching stays off for them). No run-time caller.
class ICombinableMesh
{
public:
    virtual ~ICombinableMesh() = default;
    virtual bool IsCombinable() const = 0;
    virtual std::vector<CombinableMeshModel> CombinableMeshes() = 0;
    // After the merge: what is left of the source can go.
    virtual void OnPostCombine() = 0;
};

} // namespace DefaultNamespace::Game::Scripts::World
