#pragma once

#include <cstdint>
#include <functional>

namespace Engine
{

// A generational handle into a PhysicsWorld: the index names a slot, the
// generation tells a live occupant from an earlier one that was destroyed.
// Generation 0 is the null handle. PhysicsWorld::IsValid is the "still exists"
// test; every world call refuses (VL_VERIFY) a handle that is gone.
template <class Tag>
struct PhysicsHandle
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    std::uint64_t Raw() const { return (std::uint64_t(generation) << 32) | index; }
    static PhysicsHandle FromRaw(std::uint64_t raw)
    {
        return {static_cast<std::uint32_t>(raw & 0xffffffffu), static_cast<std::uint32_t>(raw >> 32)};
    }

    friend bool operator==(PhysicsHandle, PhysicsHandle) = default;
};

struct BodyTag;
struct ColliderTag;
struct JointTag;
struct RagdollTag;

using BodyId = PhysicsHandle<BodyTag>;
using ColliderId = PhysicsHandle<ColliderTag>;
using JointId = PhysicsHandle<JointTag>;
using RagdollId = PhysicsHandle<RagdollTag>;

} // namespace Engine

template <class Tag>
struct std::hash<Engine::PhysicsHandle<Tag>>
{
    std::size_t operator()(Engine::PhysicsHandle<Tag> h) const noexcept
    {
        return std::hash<std::uint64_t>{}(h.Raw());
    }
};
