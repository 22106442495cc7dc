#pragma once

#include "engine/container/ObjectInstaller.h"
#include "engine/scene/Ref.h"

namespace Engine
{
class GameObject;
}

namespace DefaultNamespace
{

// The move screen's context: makes the stick from the template the
// player's controls cohort picks (the new one unless the A/B data asks for
// the old), under the first child of the first child of this object, and
// hands out its view, its stick, its touch filter and its transparency
// group, and its visual node as "Joystick".
class MoveScreenControllerInstaller final : public Engine::ObjectInstaller
{
    VL_COMPONENT(MoveScreenControllerInstaller)

public:
    Engine::Ref<Engine::GameObject> newJoystick;
    Engine::Ref<Engine::GameObject> oldJoystick;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void InstallBindings(Engine::Container& container) override;

    // A value bound under this id picks the controls outright (a debug
    // choice, a test); otherwise the A/B cohort's flag does, and without
    // A/B data the player gets the new stick.
    static constexpr const char* cOldControls = "OldControls";

    // Which stick the cohort gets: the old one only when its flag is set.
    static bool UsesOldControls(Engine::Container& container);
};

} // namespace DefaultNamespace
