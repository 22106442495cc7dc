#pragma once

#include <cstdint>

namespace Engine
{

// What a handle stores: a slot in the process-wide object table and the
// generation that slot had when the handle was made. Zero is "none".
struct ObjectId
{
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNone() const { return index == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// The common base of everything a handle can point at (scene objects and
// components). It owns its slot: the slot is freed, and every handle to it
// goes stale, when the object is deleted at the deferred-destruction flush.
class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return mId; }

    // True from Destroy() until the flush that deletes it. Such an object is
    // still readable (handles to it are still valid) for the rest of the frame.
    bool IsDestroyPending() const { return mDestroyPending; }

    // Resolves an id to a live object, or null when its slot has moved on.
    static Object* Resolve(ObjectId id);

protected:
    bool mDestroyPending = false;
    // Destroy() was called on this very object, not only on an ancestor: it
    // stays doomed wherever it is moved.
    bool mDestroyRequested = false;

private:
    ObjectId mId;
};

} // namespace Engine
