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
    Ref(T* target) : RefBase(ToObject(target) ? ToObject(target)->Id() : ObjectId{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get())
    {
    }
    // For code that already knows the id names a T (the container).
    static Ref FromId(ObjectId id)
    {
        Ref ref;
        ref.SetId(id);
        return ref;
    }

    // T may be a component type or an interface a component implements;
    // interfaces cost a dynamic_cast per access.
    T* Get() const
    {
        Object* object = Object::Resolve(Id());
        if (!object)
            return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(object);
        else
            return dynamic_cast<T*>(object);
    }

    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

private:
    static Object* ToObject(T* target)
    {
        if constexpr (std::is_base_of_v<Object, T>)
            return target;
        else
            return dynamic_cast<Object*>(target);
    }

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
