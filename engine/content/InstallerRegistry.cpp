/*
 * Keeps the installer types that content can name and finds them by a linear scan; a returned
 * entry points into the list and holds only until the next registration.
 */
#include "engine/content/InstallerRegistry.h"

#include "engine/core/Assert.h"

namespace Engine
{

InstallerRegistry& InstallerRegistry::Global()
{
    static InstallerRegistry registry;
    return registry;
}

bool InstallerRegistry::Add(Entry entry)
{
    // Checked before storing, so a name has one entry at most.
    if (!VL_VERIFY(Find(entry.name) == nullptr, "Installer \"{}\" is registered twice", entry.name))
        return false;
    mEntries.push_back(std::move(entry));
    return true;
}

const InstallerRegistry::Entry* InstallerRegistry::Find(std::string_view name) const
{
    for (const Entry& entry : mEntries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

} // namespace Engine
