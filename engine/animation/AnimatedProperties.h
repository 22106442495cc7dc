#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// A float property of a component that clips may animate, found on one
// node: the component (checked for liveness before every write) and how to
// read and write the value.
struct AnimatedProperty
{
    Ref<Component> target;
    std::function<float(Component&)> get;
    std::function<void(Component&, float)> set;
};

// The names clips use for component properties ("Image.alpha",
// "Material.color.a"): each facility registers the properties of its
// components once, at start-up or at namespace scope, e.g.
//
//   static const bool gRegistered = Engine::AnimatedProperties::Global().RegisterFloat<Image>(
//       "Image.alpha", [](const Image& i) { return i.Color().a; }, [](Image& i, float a) { i.SetAlpha(a); });
//
// A vector or colour is animated as one float property per component.
class AnimatedProperties
{
public:
    // Finds the property on `node`; false when the node lacks the component.
    using Binder = std::function<bool(GameObject& node, AnimatedProperty& property)>;

    static AnimatedProperties& Global();

    bool Register(std::string name, Binder binder);

    template <class T>
    bool RegisterFloat(std::string name, float (*get)(const T&), void (*set)(T&, float));

    // False when the name is unknown or the node does not have it.
    bool Bind(std::string_view name, GameObject& node, AnimatedProperty& property) const;
    bool IsKnown(std::string_view name) const;

private:
    struct Entry
    {
        std::string name;
        Binder binder;
    };
    std::vector<Entry> mEntries;
};

template <class T>
bool AnimatedProperties::RegisterFloat(std::string name, float (*get)(const T&), void (*set)(T&, float))
{
    return Register(std::move(name),
                    [get, set](GameObject& node, AnimatedProperty& property)
                    {
                        T* component = node.GetComponent<T>();
                        if (!component)
                            return false;
                        property.target = Ref<Component>(component);
                        property.get = [get](Component& c) { return get(static_cast<const T&>(c)); };
                        property.set = [set](Component& c, float v) { set(static_cast<T&>(c), v); };
                        return true;
                    });
}

} // namespace Engine
