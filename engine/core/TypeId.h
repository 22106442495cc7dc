#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

namespace Engine
{

// A compile-time identity for a type, without RTTI: the address of a variable
// that exists once per type. Keys signal declarations and bindings.
class TypeId
{
public:
    template <class T>
    static TypeId Of()
    {
        return TypeId(&Tag<std::remove_cv_t<T>>::cValue);
    }

    bool operator==(const TypeId& other) const = default;
    std::size_t Hash() const { return std::hash<const void*>()(mTag); }

private:
    template <class T>
    struct Tag
    {
        static constexpr char cValue = 0;
    };

    explicit TypeId(const void* tag) : mTag(tag) {}

    const void* mTag;
};

} // namespace Engine

template <>
struct std::hash<Engine::TypeId>
{
    std::size_t operator()(const Engine::TypeId& id) const { return id.Hash(); }
};
