#pragma once

#include "engine/container/Installer.h"
#include "engine/scene/Component.h"

namespace Engine
{

// An installer that is a component: placed on the object of a per-object
// context, authored with fields like any component (templates to place,
// tuning), and run by that context when it is built. Its own object is
// Owner(), which is how a character's installer finds the character.
class ObjectInstaller : public Component, public Installer
{
public:
    void Reflect(FieldVisitor& /*visitor*/) override {}
};

} // namespace Engine
