#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Container;
class GameObject;

// Every component type that content may name. A type registers once, next
// to its definition, with VL_REGISTER_COMPONENT(Type); loading, copying,
// validation and the inspector all use the one description its Reflect()
// gives. Types must be default-constructible to be authored.
class ComponentRegistry
{
public:
    struct Entry
    {
        std::string name;
        std::unique_ptr<Component> (*create)();
        ETick ticks;
        bool disallowMultiple;
        // Makes the component resolvable by its own type in a context.
        void (*bind)(Container& container, Component& component);
    };

    static ComponentRegistry& Global();

    template <class T>
    bool Register();

    const Entry* Find(std::string_view name) const;
    std::vector<const Entry*> All() const;
    Component* AddTo(GameObject& object, const Entry& entry) const;

private:
    bool Add(Entry entry);
    std::vector<Entry> mEntries;
};

} // namespace Engine

#include "engine/container/Container.h"

template <class T>
bool Engine::ComponentRegistry::Register()
{
    static_assert(std::is_default_constructible_v<T>, "authored components need a default constructor");
    return Add(Entry{T::StaticTypeName(), [] { return std::unique_ptr<Component>(new T()); }, T::cTicks,
                     T::cDisallowMultiple,
                     [](Container& container, Component& component)
                     { container.BindComponent(static_cast<T&>(component)); }});
}

#ifndef VL_REGISTER_CONCAT
#define VL_REGISTER_CONCAT2(a, b) a##b
#define VL_REGISTER_CONCAT(a, b) VL_REGISTER_CONCAT2(a, b)
#endif
// At namespace scope in the component's .cpp file. The name is numbered by
// __COUNTER__, not __LINE__: files compiled together in one unity batch may
// register on the same line number.
#define VL_REGISTER_COMPONENT(TYPE)                                                                          \
    static const bool VL_REGISTER_CONCAT(gComponentRegistered_, __COUNTER__) =                               \
        ::Engine::ComponentRegistry::Global().Register<TYPE>()
