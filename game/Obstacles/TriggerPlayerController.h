#pragma once

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace LibraryOrlix::Miscellaneous::Relays
{
class ColliderRelay;
}

namespace DefaultNamespace
{

class HumanPlayerController;

// The base of every obstacle that reacts to the player running into it. It
// turns the trigger's contacts — its own, or those a ColliderRelay forwards
// from another object — into one OnEnter and one OnExit per visit of the
// player's capsule. Opponents, ragdoll limbs and anything else are ignored,
// so a swinging hand can neither start nor end a visit.
class TriggerPlayerController : public Engine::Component, public Engine::IPhysicsListener
{
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::FixedUpdate;

    void Reflect(Engine::FieldVisitor& visitor) override;

    // Optional: the relay of a trigger on another object.
    Engine::Ref<LibraryOrlix::Miscellaneous::Relays::ColliderRelay> colliderRelay;

    virtual void OnEnter(HumanPlayerController& player) = 0;
    virtual void OnExit(HumanPlayerController& player) = 0;

    bool IsCovering(const HumanPlayerController& player) const;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider* other) override;

protected:
    // Whether an exit the physics reports leaves the player still inside in
    // the obstacle's own terms (a capsule that shrank below the volume's
    // floor has not walked away). Such a visit goes on and is measured
    // again every physics step until this answers false.
    virtual bool HoldsVisit(const HumanPlayerController& /*player*/) const { return false; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void OnRelayedTrigger(Engine::Collider* other, bool entered);
    void Enter(Engine::Collider& other);
    void Exit(Engine::Collider* other);
    void EndVisit(HumanPlayerController& player);

    Engine::RuntimeOnly<std::vector<Engine::Ref<HumanPlayerController>>> coveredPlayers;
    // Visits whose physical exit was held (see HoldsVisit).
    Engine::RuntimeOnly<std::vector<Engine::Ref<HumanPlayerController>>> heldPlayers;
    Engine::ScopedConnection relayConnection;
};

} // namespace DefaultNamespace
