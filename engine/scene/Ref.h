#pragma once

#include "engine/core/Assert.h"
#include "engine/scene/Object.h"

#include <type_traits>
#include <typeinfo>

namespace Engine
{

// The untyped part of a handle; field visitors see every Ref through it.
class RefBase
{
public:
    RefBase() = default;
    explicit RefBase(ObjectId id) : mId(id) {}

    ObjectId Id() const { return mId; }
    // "Still exists": false for none and once the target's destruction was
    // flushed. A target with destruction pending is still valid.
    bool IsValid() const { return Object::Resolve(mId) != nullptr; }
    explicit operator bool() const { return IsValid(); }
    void Reset() { mId = {}; }

    friend bool operator==(const RefBase& a, const RefBase& b) { return a.mId == b.mId; }

protected:
    void SetId(ObjectId id) { mId = id; }
    friend class RefRemapper;

private:
    ObjectId mId;
};

// A generational handle to a scene object or component. Store these, never
// raw pointers: a Ref to something destroyed reads as null instead of
// dangling. Get() is the checked way in; operator-> on a dead handle reports
// the misuse and throws EngineError (the frame loop logs it and carries on).
template <class T>
class Ref : public RefBase
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target ? static_cast<Object*>(target)->Id() : ObjectId{}) {}
    Ref(T& target) : RefBase(static_cast<Object&>(target).Id()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get())
    {
    }

    T* Get() const
    {
        // Checked here, not at class level: a component may hold a Ref to its
        // own (still incomplete) type.
        static_assert(std::is_base_of_v<Object, T>, "Ref<T> needs T derived from Engine::Object");
        Object* object = Object::Resolve(Id());
        return object ? static_cast<T*>(object) : nullptr;
    }

    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

private:
    T& Deref() const
    {
        T* target = Get();
        if (!target)
            FailHard(Id().IsNone()
                         ? fmt::format("Dereferenced an empty handle to {}", typeid(T).name())
                         : fmt::format("Dereferenced a handle to a destroyed {} (slot {}, generation {})",
                                       typeid(T).name(), Id().index, Id().generation));
        return *target;
    }
};

// Typed view over a handle whose static type was erased (instantiate
// remapping, loaders). Fails the cast when the object is not a T.
template <class T>
T* RefCast(const RefBase& ref)
{
    return dynamic_cast<T*>(Object::Resolve(ref.Id()));
}

} // namespace Engine
