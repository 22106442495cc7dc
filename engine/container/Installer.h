#pragma once

namespace Engine
{

class Container;
class FieldVisitor;

// Registers bindings into a context while it is built. Installers that are
// assets (a tuning record bound as an instance) declare their authored
// fields in Reflect, like components do.
class Installer
{
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(Container& container) = 0;
    virtual void Reflect(FieldVisitor& /*visitor*/) {}
};

} // namespace Engine
