#pragma once

#include "engine/physics/IPhysicsListener.h"
#include "engine/scene/Component.h"

namespace DefaultNamespace
{

// The kill volume under a level: a trigger collider on this object (or on
// its body's children). Any character — the player, an opponent, a ragdoll
// limb of either — that enters it dies. Death is idempotent, so a ragdoll
// whose limbs enter one after the other dies once. A gem that falls in is
// collected, as if the player had picked it up.
class LevelEndController final : public Engine::Component, public Engine::IPhysicsListener
{
    VL_COMPONENT(LevelEndController)

public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

} // namespace DefaultNamespace
