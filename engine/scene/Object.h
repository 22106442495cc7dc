#pragma once

#include "engine/core/ObjectId.h"

#include <cstddef>

namespace Engine
{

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
    // Objects alive in the whole process (every world, templates included):
    // what a leak check compares before and after a level comes and goes.
    static std::size_t LiveCount();

protected:
    bool mDestroyPending = false;
    // Destroy() was called on this very object, not only on an ancestor: it
    // stays doomed wherever it is moved.
    bool mDestroyRequested = false;

private:
    ObjectId mId;
};

} // namespace Engine
