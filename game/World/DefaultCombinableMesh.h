#pragma once

#include "game/World/ICombinableMesh.h"

#include "engine/scene/Component.h"

namespace DefaultNamespace::Game::Scripts::World
{

// A plain static mesh for the combining tool: one entry per material slot
// of its renderer; optionally removed once merged.
class DefaultCombinableMesh final : public Engine::Component, public ICombinableMesh
{
    VL_COMPONENT(DefaultCombinableMesh)
public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    bool IsCombinable() const override { return true; }
    std::vector<CombinableMeshModel> CombinableMeshes() override;
    void OnPostCombine() override;

    bool destroyObjectAfterCombine = false;
};

} // namespace DefaultNamespace::Game::Scripts::World
