#pragma once

namespace Engine
{

class Container;

// Registers bindings into a context while it is built.
class Installer
{
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(Container& container) = 0;
};

} // namespace Engine
