/*
 * Answers on demand which colliders overlap a sphere centred on the object's current world
 * position. The physics system comes from injection, and each check builds a new list, so no
 * result is kept between calls.
 */
#include "library/Miscellaneous/Controller/OverlapSphereController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Transform.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

VL_REGISTER_COMPONENT(OverlapSphereController);

void OverlapSphereController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "radius", radius);
    Engine::Field(visitor, "layerMask", layerMask);
}

void OverlapSphereController::Inject(Engine::Injection& injection)
{
    injection.Get(physics);
}

std::vector<Engine::Collider*> OverlapSphereController::Check() const
{
    std::vector<Engine::Collider*> colliders;
    // Without an injected physics system the list stays empty, which callers cannot tell from a
    // sphere that overlaps nothing.
    if (physics)
        physics->OverlapSphere(GetTransform().Position(), radius, colliders, layerMask.bits);
    return colliders;
}

} // namespace LibraryOrlix::Miscellaneous::Controller
