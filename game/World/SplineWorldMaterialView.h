#pragma once

#include "game/World/WorldMaterialView.h"

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"

namespace DefaultNamespace::Game::Scripts::World
{

// World-coloured geometry generated along a spline (rails, cables): the
// generator on the same object rebuilds its mesh when the path changes,
// and each rebuild takes the level's materials again.
class SplineWorldMaterialView final : public WorldMaterialView
{
    VL_COMPONENT(SplineWorldMaterialView)

protected:
    void Awake() override;

private:
    Engine::RuntimeOnly<Engine::ScopedConnection> rebuilt;
};

} // namespace DefaultNamespace::Game::Scripts::World
