#pragma once

#include "engine/physics/BodyDesc.h"
#include "engine/scene/Component.h"

namespace Engine
{

class PhysicsSystem;

// A physics body on its object. Writing the object's transform teleports the
// body (picked up before the next step); a dynamic or moved body writes its
// pose back to the transform after every step. Setters before the body
// exists (before Awake) only change the authored values.
class Rigidbody final : public Component
{
    VL_COMPONENT(Rigidbody)
public:
    static constexpr bool cDisallowMultiple = true;

    float Mass() const { return mDesc.mass; }
    void SetMass(float mass);
    float Drag() const { return mDesc.drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return mDesc.angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return mDesc.useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return mDesc.type == EBodyType::Kinematic; }
    void SetIsKinematic(bool kinematic);
    bool DetectCollisions() const { return mDesc.detectCollisions; }
    void SetDetectCollisions(bool detect);
    AxisLocks FreezeRotation() const { return mDesc.freezeRotation; }
    void SetFreezeRotation(AxisLocks locks);
    AxisLocks FreezePosition() const { return mDesc.freezePosition; }
    void SetFreezePosition(AxisLocks locks);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void AddForce(const glm::vec3& force, EForceMode mode = EForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& point,
                            EForceMode mode = EForceMode::Force);
    void AddTorque(const glm::vec3& torque, EForceMode mode = EForceMode::Force);
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    // Teleports body and transform together.
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // The body in the physics world (Id() is the scene-object handle).
    BodyId Body() const { return mId; }
    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* System() const;

    BodyDesc mDesc;
    BodyId mId;
    std::uint32_t mSyncedVersion = 0xffffffffu;
};

} // namespace Engine
