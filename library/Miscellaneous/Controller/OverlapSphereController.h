#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/LayerTable.h"

#include <memory>
#include <vector>

namespace Engine
{
class Collider;
class PhysicsSystem;
} // namespace Engine

namespace LibraryOrlix::Miscellaneous::Controller
{

// A sphere probe on an object (a hand's reach, a kick's): what overlaps it
// now, filtered by layer. Triggers count as the physics setting says.
class OverlapSphereController final : public Engine::Component
{
    VL_COMPONENT(OverlapSphereController)

public:
    float radius = 0.5f;
    Engine::LayerMask layerMask = Engine::LayerMask::All();

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    std::vector<Engine::Collider*> Check() const;

private:
    std::shared_ptr<Engine::PhysicsSystem> physics;
};

} // namespace LibraryOrlix::Miscellaneous::Controller
