#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

// Installers that scenes and setting assets name. A type registers once
// with VL_REGISTER_INSTALLER(Type) and names itself with VL_TYPE_NAME.
class InstallerRegistry
{
public:
    struct Entry
    {
        std::string name;
        std::unique_ptr<Installer> (*create)();
    };

    static InstallerRegistry& Global();

    template <class T>
    bool Register()
    {
        return Add({std::string(TypeName<T>()), [] { return std::unique_ptr<Installer>(new T()); }});
    }
    const Entry* Find(std::string_view name) const;

private:
    bool Add(Entry entry);
    std::vector<Entry> mEntries;
};

} // namespace Engine

// Numbered like VL_REGISTER_COMPONENT, unique within a unity batch.
#define VL_REGISTER_INSTALLER(TYPE)                                                                          \
    static const bool VL_REGISTER_CONCAT(gInstallerRegistered_, __COUNTER__) =                               \
        ::Engine::InstallerRegistry::Global().Register<TYPE>()
#ifndef VL_REGISTER_CONCAT
#define VL_REGISTER_CONCAT2(a, b) a##b
#define VL_REGISTER_CONCAT(a, b) VL_REGISTER_CONCAT2(a, b)
#endif
