/*
 * Keeps one shared table from property names to binders, so that clips can reach component values
 * by name: facilities fill it through Register, and Bind finds the name and lets its binder fill
 * in the property.
 */
#include "engine/animation/AnimatedProperties.h"

#include "engine/core/Assert.h"

namespace Engine
{

AnimatedProperties& AnimatedProperties::Global()
{
    static AnimatedProperties properties;
    return properties;
}

bool AnimatedProperties::Register(std::string name, Binder binder)
{
    // A repeated name is refused, so the first binder stays in force.
    if (!VL_VERIFY(!IsKnown(name), "AnimatedProperties: \"{}\" is registered twice", name))
        return false;
    mEntries.push_back({std::move(name), std::move(binder)});
    return true;
}

bool AnimatedProperties::Bind(std::string_view name, GameObject& node, AnimatedProperty& property) const
{
    for (const Entry& entry : mEntries)
        if (entry.name == name)
            return entry.binder(node, property);
    return false;
}

bool AnimatedProperties::IsKnown(std::string_view name) const
{
    for (const Entry& entry : mEntries)
        if (entry.name == name)
            return true;
    return false;
}

} // namespace Engine
