#pragma once

#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace DefaultNamespace
{

struct Settings;

// A character's capsule, which shrinks for cover and crouching by scaling its
// object's height (the pivot is at the feet, so it shrinks toward the ground).
// Every state that shrinks it stands it up again when it stops, so the
// multipliers never compound.
class ColliderController final : public Engine::Component
{
    VL_COMPONENT(ColliderController)

public:
    enum class States
    {
        Cover = 0,
        Crouch = 1,
        Stand = 2,
    };

    void Inject(Engine::Injection& injection) override;

    Engine::CapsuleCollider* Capsule() const { return capsule.Get(); }
    States State() const { return state; }

    void Cover();
    void Crouch();
    void Stand();
    void Destruct();

protected:
    void Awake() override;

private:
    std::shared_ptr<Settings> settings;
    Engine::Ref<Engine::CapsuleCollider> capsule;
    float capsuleDefaultYScale = 1.0f;
    States state = States::Stand;
};

} // namespace DefaultNamespace
