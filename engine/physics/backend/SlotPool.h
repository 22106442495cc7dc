/*
 * Keeps values in reusable slots and names them by index and generation, so that an old handle
 * can't reach a slot's next occupant. Create takes a freed slot or grows the vector, and Destroy
 * empties the slot and queues its index for reuse. Get checks the handle and returns null for a
 * dead one. At, GenerationAt and HandleAt do no such check, so their index must be below
 * Capacity().
 */
#pragma once

#include "engine/physics/PhysicsHandles.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Engine::PhysicsDetail
{

// Generational slots behind the world's handles. A slot's generation counts
// its occupants; a handle is live while its generation matches and the slot
// is occupied. Records move when the pool grows: never keep a reference
// across a Create.
template <class T>
class SlotPool
{
public:
    template <class Tag>
    PhysicsHandle<Tag> Create(T value)
    {
        std::uint32_t index;
        if (!mFree.empty())
        {
            index = mFree.back();
            mFree.pop_back();
        }
        else
        {
            index = static_cast<std::uint32_t>(mSlots.size());
            mSlots.emplace_back();
        }
        Slot& slot = mSlots[index];
        // A new slot starts at 0 and its first occupant gets 1. After 0xffffffff the count wraps
        // to 1, skipping 0, because IsLive treats generation 0 as a null handle.
        if (++slot.generation == 0)
            slot.generation = 1;
        slot.alive = true;
        slot.value = std::move(value);
        ++mLive;
        return {index, slot.generation};
    }

    template <class Tag>
    bool IsLive(PhysicsHandle<Tag> h) const
    {
        return h.generation != 0 && h.index < mSlots.size() && mSlots[h.index].alive &&
               mSlots[h.index].generation == h.generation;
    }

    template <class Tag>
    T* Get(PhysicsHandle<Tag> h)
    {
        return IsLive(h) ? &mSlots[h.index].value : nullptr;
    }
    template <class Tag>
    const T* Get(PhysicsHandle<Tag> h) const
    {
        return IsLive(h) ? &mSlots[h.index].value : nullptr;
    }

    bool IsLiveIndex(std::uint32_t index) const { return index < mSlots.size() && mSlots[index].alive; }
    T& At(std::uint32_t index) { return mSlots[index].value; }
    const T& At(std::uint32_t index) const { return mSlots[index].value; }
    std::uint32_t GenerationAt(std::uint32_t index) const { return mSlots[index].generation; }
    template <class Tag>
    PhysicsHandle<Tag> HandleAt(std::uint32_t index) const
    {
        return {index, mSlots[index].generation};
    }

    template <class Tag>
    void Destroy(PhysicsHandle<Tag> h)
    {
        if (!IsLive(h))
            return;
        Slot& slot = mSlots[h.index];
        slot.alive = false;
        // Releases what the value owned now instead of at the next reuse. The generation stays,
        // and the next Create raises it.
        slot.value = T{};
        mFree.push_back(h.index);
        --mLive;
    }

    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(mSlots.size()); }
    int LiveCount() const { return mLive; }

    template <class F>
    void ForEachLive(F&& f)
    {
        // Goes in index order. A Create inside f may move the records and leave f's reference
        // dangling.
        for (std::uint32_t i = 0; i < mSlots.size(); ++i)
            if (mSlots[i].alive)
                f(i, mSlots[i].value);
    }

private:
    struct Slot
    {
        std::uint32_t generation = 0;
        bool alive = false;
        T value{};
    };
    std::vector<Slot> mSlots;
    std::vector<std::uint32_t> mFree;
    int mLive = 0;
};

} // namespace Engine::PhysicsDetail
