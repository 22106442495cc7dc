/*
 * Computes an object's world pose from its local position, rotation and scale, and keeps the
 * parent and child links. Setters write local values, converting world input through the parent
 * first, then call MarkDirty; getters read the cached matrix and rotation through Refresh, which
 * climbs to the ancestors as needed. Code that writes the local fields directly must call
 * MarkDirty afterwards, or reads keep returning the old pose. Links are stored at both ends, so a
 * node's mParent and that parent's mChildren have to change together.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Assert.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{

void Transform::MarkDirty()
{
    // Invariant: a dirty node's descendants are all dirty, so the walk can
    // stop at the first dirty node it meets.
    ++mWorldVersion;
    // Both branches visit the whole subtree, so the cost of a write grows with the number of
    // descendants. Two writes with no read between them raise a child's version by two, though it
    // was already dirty after the first.
    if (mDirty)
    {
        // Still bump the versions below: a child's world changed again.
        for (Transform* child : mChildren)
            child->MarkDirty();
        return;
    }
    mDirty = true;
    for (Transform* child : mChildren)
        child->MarkDirty();
}

void Transform::Refresh() const
{
    if (!mDirty)
        return;
    // Scale applies first, then rotation, then translation. A child at local x 1 under an
    // unrotated parent at x 10 with scale 2 lands at 10 + 2 * 1 = 12.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), mLocalPosition) * glm::mat4_cast(mLocalRotation) *
                      glm::scale(glm::mat4(1.0f), mLocalScale);
    if (mParent)
    {
        mLocalToWorld = mParent->LocalToWorld() * local;
        // Composed apart from the matrix, whose axes also carry scale. Normalizing keeps rounding
        // error from growing down the chain.
        mWorldRotation = glm::normalize(mParent->Rotation() * mLocalRotation);
    }
    else
    {
        mLocalToWorld = local;
        mWorldRotation = mLocalRotation;
    }
    // The parent was refreshed above, so a node becomes clean after its ancestors; MarkDirty's
    // invariant rests on this.
    mDirty = false;
}

glm::vec3 Transform::LocalEulerAngles() const
{
    return Math::ToEuler(mLocalRotation);
}

void Transform::SetLocalPosition(const glm::vec3& position)
{
    mLocalPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation)
{
    mLocalRotation = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& scale)
{
    mLocalScale = scale;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees)
{
    SetLocalRotation(Math::FromEuler(degrees));
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation)
{
    mLocalPosition = position;
    mLocalRotation = glm::normalize(rotation);
    MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const
{
    Refresh();
    return mLocalToWorld;
}

glm::mat4 Transform::WorldToLocal() const
{
    // Inverted anew on each call, not cached. A zero scale on the node or an ancestor makes the
    // matrix singular, with no usable inverse.
    return glm::inverse(LocalToWorld());
}

glm::vec3 Transform::Position() const
{
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const
{
    Refresh();
    return mWorldRotation;
}

glm::vec3 Transform::EulerAngles() const
{
    return Math::ToEuler(Rotation());
}

glm::vec3 Transform::LossyScale() const
{
    const glm::mat4& m = LocalToWorld();
    // Undoing the world rotation leaves the scale on the diagonal: a root turned 90 degrees with
    // scale (2, 3, 4) gives back (2, 3, 4). Skew from scaled, rotated ancestors falls in the other
    // cells and is dropped.
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(Rotation())) * glm::mat3(m);
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

void Transform::SetPosition(const glm::vec3& position)
{
    // Under an unrotated parent at x 10 with scale 2, world x 14 becomes local x (14 - 10) / 2 =
    // 2.
    SetLocalPosition(mParent ? glm::vec3(mParent->WorldToLocal() * glm::vec4(position, 1.0f)) : position);
}

void Transform::SetRotation(const glm::quat& rotation)
{
    SetLocalRotation(mParent ? glm::inverse(mParent->Rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(const glm::vec3& degrees)
{
    SetRotation(Math::FromEuler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation)
{
    // Same conversions as SetPosition and SetRotation, but with a single walk of the subtree at
    // the end.
    if (mParent)
    {
        mLocalPosition = glm::vec3(mParent->WorldToLocal() * glm::vec4(position, 1.0f));
        mLocalRotation = glm::normalize(glm::inverse(mParent->Rotation()) * rotation);
    }
    else
    {
        mLocalPosition = position;
        mLocalRotation = glm::normalize(rotation);
    }
    MarkDirty();
}

glm::vec3 Transform::Forward() const
{
    return Rotation() * Math::cForward;
}

glm::vec3 Transform::Right() const
{
    return Rotation() * Math::cRight;
}

glm::vec3 Transform::Up() const
{
    return Rotation() * Math::cUp;
}

void Transform::SetForward(const glm::vec3& forward)
{
    SetRotation(Math::LookRotation(forward, Math::cUp));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp)
{
    const glm::vec3 direction = worldTarget - Position();
    // A target at the object's own position gives no direction to face, so the rotation stays as
    // it is.
    if (glm::length(direction) > Math::cEpsilon)
        SetRotation(Math::LookRotation(direction, worldUp));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, ESpace space)
{
    const glm::quat turn = Math::AngleAxis(degrees, axis);
    // The side of the multiplication picks the axes: on the right the turn is about the object's
    // own axes, on the left about the world's.
    if (space == ESpace::Self)
        SetLocalRotation(mLocalRotation * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::Translate(const glm::vec3& offset, ESpace space)
{
    // The Self offset is rotated but not scaled, so an offset of length 1 moves a scaled object
    // one world unit.
    SetPosition(Position() + (space == ESpace::Self ? TransformDirection(offset) : offset));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const
{
    return glm::vec3(LocalToWorld() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const
{
    return glm::vec3(WorldToLocal() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const
{
    return Rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const
{
    return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::TransformVector(const glm::vec3& vector) const
{
    return glm::vec3(LocalToWorld() * glm::vec4(vector, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const
{
    return glm::vec3(WorldToLocal() * glm::vec4(vector, 0.0f));
}

Transform& Transform::Root()
{
    Transform* node = this;
    while (node->mParent)
        node = node->mParent;
    return *node;
}

// A node counts as a child of itself, which is how SetParent also refuses to parent an object to
// itself.
bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* node = this; node; node = node->mParent)
        if (node == &ancestor)
            return true;
    return false;
}

// Leaves the cached pose untouched, so a caller that keeps the node must mark it dirty.
void Transform::DetachFromParent()
{
    if (!mParent)
        return;
    auto& siblings = mParent->mChildren;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    mParent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld)
{
    if (parent == mParent)
        return;
    if (!VL_VERIFY(!parent || !parent->IsChildOf(*this),
                   "Cannot parent \"{}\" under its own descendant \"{}\"", mOwner->Name(),
                   parent->Owner().Name()))
        return;
    // Read before unlinking: the pose comes through the old parent, and OnParentChanged needs the
    // earlier active state and scene.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = mOwner->IsActiveInHierarchy();
    const SceneId oldScene = mOwner->Scene();

    DetachFromParent();
    mParent = parent;
    if (parent)
        parent->mChildren.push_back(this);

    if (keepWorld)
    {
        if (parent)
        {
            mLocalPosition = glm::vec3(parent->WorldToLocal() * glm::vec4(worldPosition, 1.0f));
            mLocalRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
            const glm::vec3 parentScale = parent->LossyScale();
            // World scale 6 under a parent of scale 2 becomes local 3. On an axis where the
            // parent's scale is near zero the division is skipped and the world value is stored as
            // the local one.
            for (int axis = 0; axis < 3; ++axis)
                mLocalScale[axis] = std::abs(parentScale[axis]) > Math::cEpsilon
                                        ? worldScale[axis] / parentScale[axis]
                                        : worldScale[axis];
        }
        else
        {
            mLocalPosition = worldPosition;
            mLocalRotation = worldRotation;
            mLocalScale = worldScale;
        }
    }
    MarkDirty();
    mOwner->OnParentChanged(wasActive, oldScene);
}

Transform* Transform::GetChild(std::size_t index) const
{
    if (!VL_VERIFY(index < mChildren.size(), "Child index {} out of range: \"{}\" has {} children", index,
                   mOwner->Name(), mChildren.size()))
        return nullptr;
    return mChildren[index];
}

std::size_t Transform::SiblingIndex() const
{
    if (!mParent)
        return 0;
    const auto& siblings = mParent->mChildren;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index)
{
    if (!mParent)
        return;
    auto& siblings = mParent->mChildren;
    // Removal comes first, so the index counts positions among the remaining siblings: in A, B, C,
    // moving A to 2 gives B, C, A. Larger values are clamped to the end, which SetAsLastSibling
    // relies on.
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(SiblingIndex()));
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling()
{
    if (mParent)
        SetSiblingIndex(mParent->mChildren.size());
}

// Looks at direct children, not deeper; with duplicate names the first in sibling order wins, and
// no match gives null.
Transform* Transform::Find(const char* childName) const
{
    for (Transform* child : mChildren)
        if (child->Owner().Name() == childName)
            return child;
    return nullptr;
}

} // namespace Engine
