#pragma once

#include "engine/core/Event.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/scene/Component.h"

namespace LibraryOrlix::Miscellaneous::Relays
{

// Forwards the contact callbacks of the object it sits on, so a controller
// elsewhere (an obstacle's root) can react to a trigger volume on a child.
// Subscribers are called in subscription order; one subscribed twice is
// called twice.
class ColliderRelay final : public Engine::Component, public Engine::IPhysicsListener
{
    VL_COMPONENT(ColliderRelay)

public:
    // `other` is null on an exit whose collider was destroyed meanwhile.
    using TriggerDelegate = Engine::Event<Engine::Collider*, bool>;
    using TriggerStayDelegate = Engine::Event<Engine::Collider&>;
    using CollisionDelegate = Engine::Event<const Engine::Collision&, bool>;
    using CollisionStayDelegate = Engine::Event<const Engine::Collision&>;

    // Copies (template instances) start without subscribers: events do not
    // copy theirs.
    TriggerDelegate Trigger;
    TriggerStayDelegate TriggerStay;
    CollisionDelegate Collision;
    CollisionStayDelegate CollisionStay;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider* other) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnCollisionStay(const Engine::Collision& collision) override;
    void OnCollisionExit(const Engine::Collision& collision) override;
};

} // namespace LibraryOrlix::Miscellaneous::Relays
