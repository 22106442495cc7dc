#pragma once

#include "engine/app/systems/IPhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Ref.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine
{

class Collider;
class Component;
class IPhysicsListener;
class Rigidbody;
class World;

// The physics facility of one scene World: the PhysicsWorld behind the
// Rigidbody and Collider components, and what the runtime calls each fixed
// step (PreStep syncs moved transforms and layers into bodies, Step steps
// and writes moving bodies back to their transforms, DispatchContacts calls
// the IPhysicsListener components). Create it before the components that
// use it and plug it into the runtime (Runtime::SetPhysics); components find
// it through their World when they wake, never per frame.
class PhysicsSystem final : public IPhysicsSystem
{
public:
    explicit PhysicsSystem(World& world, const PhysicsWorldSettings& settings = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* Of(const World& world);

    PhysicsWorld& GetPhysicsWorld() { return mPhysics; }
    const PhysicsWorld& GetPhysicsWorld() const { return mPhysics; }

    void PreStep(float stepSeconds) override;
    void Step(float stepSeconds) override;
    void DispatchContacts() override;

    // Queries that answer in components. Layer changes of objects made since
    // the last step are taken into account first.
    struct Hit
    {
        Collider* collider = nullptr;
        Rigidbody* rigidbody = nullptr;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        float distance = 0.0f;
    };
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Hit& hit,
                 std::uint32_t layerMask = cAllLayers, EQueryTriggers triggers = EQueryTriggers::UseGlobal);
    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    std::vector<Hit>& hits, std::uint32_t layerMask = cAllLayers,
                    EQueryTriggers triggers = EQueryTriggers::UseGlobal);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    Hit& hit, std::uint32_t layerMask = cAllLayers,
                    EQueryTriggers triggers = EQueryTriggers::UseGlobal);
    void SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                       std::vector<Hit>& hits, std::uint32_t layerMask = cAllLayers,
                       EQueryTriggers triggers = EQueryTriggers::UseGlobal);
    void OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& colliders,
                       std::uint32_t layerMask = cAllLayers,
                       EQueryTriggers triggers = EQueryTriggers::UseGlobal);
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

    // Component plumbing (Collider and Rigidbody call these).
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void SetColliderActive(Collider& collider, bool active);
    void RefreshColliderGeometry(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    Collider* ColliderFromUser(std::uint64_t user) const;
    // The user handle that makes a world collider or body answer as this
    // component in queries and events (for colliders the world made itself,
    // such as a ragdoll's limbs).
    static std::uint64_t UserFor(const Object& component);
    Rigidbody* BodyFromUser(std::uint64_t user) const;

private:
    IPhysicsListener* ListenerOf(Component& component);
    void SyncTransforms();
    void SyncLayers();
    void SyncCollider(Collider& collider);
    void WriteBack();
    Hit ToHit(const RaycastHit& hit) const;

    World& mWorld;
    PhysicsWorld mPhysics;
    std::unordered_map<std::type_index, bool> mListenerTypes; // does the type listen to contacts
    std::vector<Ref<Collider>> mColliders;
    std::vector<Ref<Rigidbody>> mBodies;
    std::vector<RaycastHit> mRawHits;
    std::vector<OverlapHit> mRawOverlaps;
};

} // namespace Engine
