/*
 * Passes physics callbacks on to subscribers as events. Enter and exit share one event and are
 * told apart by its flag, true for enter; stay has an event of its own.
 */
#include "library/Miscellaneous/Relays/ColliderRelay.h"

#include "engine/content/ComponentRegistry.h"

namespace LibraryOrlix::Miscellaneous::Relays
{

VL_REGISTER_COMPONENT(ColliderRelay);

void ColliderRelay::OnTriggerEnter(Engine::Collider& other)
{
    // Sent as a pointer because the same event also carries exits, where the collider may be null.
    Trigger.Invoke(&other, true);
}

void ColliderRelay::OnTriggerStay(Engine::Collider& other)
{
    TriggerStay.Invoke(other);
}

void ColliderRelay::OnTriggerExit(Engine::Collider* other)
{
    // A null collider is passed on as it is, so subscribers must check before using it.
    Trigger.Invoke(other, false);
}

void ColliderRelay::OnCollisionEnter(const Engine::Collision& collision)
{
    Collision.Invoke(collision, true);
}

void ColliderRelay::OnCollisionStay(const Engine::Collision& collision)
{
    CollisionStay.Invoke(collision);
}

void ColliderRelay::OnCollisionExit(const Engine::Collision& collision)
{
    Collision.Invoke(collision, false);
}

} // namespace LibraryOrlix::Miscellaneous::Relays
