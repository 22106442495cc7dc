/*
 * Keeps component types in a list that static initialisers fill and lookups by name scan in
 * registration order. Entries are handed out as pointers into that list, so they hold only until
 * the next registration.
 */
#include "engine/content/ComponentRegistry.h"

#include "engine/core/Assert.h"
#include "engine/scene/GameObject.h"

namespace Engine
{

ComponentRegistry& ComponentRegistry::Global()
{
    // Built on first use, so static initialisers in other files can register whatever order they
    // run in.
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Add(Entry entry)
{
    if (!VL_VERIFY(Find(entry.name) == nullptr, "Component type \"{}\" is registered twice", entry.name))
        return false;
    mEntries.push_back(std::move(entry));
    return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) const
{
    for (const Entry& entry : mEntries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::vector<const ComponentRegistry::Entry*> ComponentRegistry::All() const
{
    std::vector<const Entry*> all;
    for (const Entry& entry : mEntries)
        all.push_back(&entry);
    return all;
}

Component* ComponentRegistry::AddTo(GameObject& object, const Entry& entry) const
{
    return object.AddComponent(entry.create(), entry.ticks, entry.disallowMultiple);
}

} // namespace Engine
