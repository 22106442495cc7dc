#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace Engine
{

class GameObject;

enum class ESpace
{
    Self,
    World,
};

// Position, rotation and scale of one scene object, and its place in the
// hierarchy. Every scene object embeds exactly one. World values are cached
// and recomputed lazily: a write marks the node and its subtree dirty.
// World rotation with a non-uniformly scaled ancestor is approximate, as in
// every engine that stores TRS.
class Transform
{
public:
    explicit Transform(GameObject& owner) : mOwner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return *mOwner; }

    // Local (relative to the parent).
    const glm::vec3& LocalPosition() const { return mLocalPosition; }
    const glm::quat& LocalRotation() const { return mLocalRotation; }
    const glm::vec3& LocalScale() const { return mLocalScale; }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // World.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    // Turns the object so that its +z points along `forward` (world up kept).
    void SetForward(const glm::vec3& forward);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});
    void Rotate(const glm::vec3& axis, float degrees, ESpace space = ESpace::Self);
    void Translate(const glm::vec3& offset, ESpace space = ESpace::Self);

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    // Directions ignore scale; vectors do not.
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const;
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    // Hierarchy.
    Transform* Parent() const { return mParent; }
    Transform& Root();
    // Keeps the world pose by default; with keepWorld false the local values
    // are kept exactly and the world pose moves with the new parent.
    void SetParent(Transform* parent, bool keepWorld = true);
    std::size_t ChildCount() const { return mChildren.size(); }
    Transform* GetChild(std::size_t index) const;
    const std::vector<Transform*>& Children() const { return mChildren; }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    Transform* Find(const char* childName) const;

    // Bumped whenever this node's world pose may have changed (its own write
    // or an ancestor's). Physics compares it to notice teleports.
    std::uint32_t WorldVersion() const { return mWorldVersion; }

private:
    friend class GameObject;
    friend class World;

    void MarkDirty();
    void DetachFromParent();

    GameObject* mOwner;
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;

    glm::vec3 mLocalPosition{0.0f};
    glm::quat mLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mLocalScale{1.0f};

    mutable glm::mat4 mLocalToWorld{1.0f};
    mutable glm::quat mWorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool mDirty = false;
    std::uint32_t mWorldVersion = 0;

    void Refresh() const;
};

} // namespace Engine
