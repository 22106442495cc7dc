#pragma once

#include "library/Miscellaneous/Relays/ColliderRelay.h"

#include "engine/core/Event.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace DefaultNamespace
{

class HumanPlayerController;

// The base of every obstacle and pick-up that reacts to the human player
// running into it. It hears the trigger on its own object, or, when
// `colliderRelay` is set, the trigger that relay forwards (a volume on a
// child, placed apart from the obstacle's root). A visit starts with the
// first enter and ends with the first exit, so a player whose capsule
// touches twice (a shrink, a second collider) is greeted once; opponents
// never count.
class TriggerPlayerController : public Engine::Component, public Engine::IPhysicsListener
{
public:
    void Reflect(Engine::FieldVisitor& visitor) override;

    // The characters inside now (in practice the one human player).
    const std::vector<Engine::Ref<HumanPlayerController>>& CoveredPlayers() const { return coveredPlayers; }
    bool IsCovering(const HumanPlayerController& player) const;

    Engine::Ref<LibraryOrlix::Miscellaneous::Relays::ColliderRelay> colliderRelay;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider* other) override;

protected:
    virtual void OnEnter(HumanPlayerController& player) = 0;
    virtual void OnExit(HumanPlayerController& player) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Entered(Engine::Collider* other);
    void Exited(Engine::Collider* other);

    std::vector<Engine::Ref<HumanPlayerController>> coveredPlayers;
    Engine::ScopedConnection relayConnection;
};

} // namespace DefaultNamespace
