/*
 * Awake lets the base class set itself up, then ties UpdateMaterials to the Rebuilt event of a
 * SplineMesh on the same object; without one, nothing is subscribed.
 */
#include "game/World/SplineWorldMaterialView.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/SplineMesh.h"

namespace DefaultNamespace::Game::Scripts::World
{

VL_REGISTER_COMPONENT(SplineWorldMaterialView);

void SplineWorldMaterialView::Awake()
{
    WorldMaterialView::Awake();
    if (Engine::SplineMesh* generator = Owner().GetComponent<Engine::SplineMesh>())
        *rebuilt = generator->Rebuilt.Subscribe([this] { UpdateMaterials(); });
}

} // namespace DefaultNamespace::Game::Scripts::World
