#pragma once

#include "engine/physics/ContactEvent.h"

#include <span>

namespace Engine
{

class Collider;
class GameObject;
class Rigidbody;

// What a receiver learns of a contact: the other side, and for collisions
// the contact points with normals pointing from the other collider towards
// the receiver's.
struct Collision
{
    Collider* collider = nullptr; // the other collider; null once it was destroyed
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    std::span<const ContactPoint> contacts;
    float impulse = 0.0f;
};

// Implemented by components that want contact callbacks. They are called
// after the physics step, on every active and enabled listener of the
// collider's object and of its attached body's object, in the order the
// world reports (see PhysicsWorld::TakeEvents). Handlers may change anything.
class IPhysicsListener
{
public:
    virtual ~IPhysicsListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    // `other` is null when the other collider was destroyed.
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

} // namespace Engine
