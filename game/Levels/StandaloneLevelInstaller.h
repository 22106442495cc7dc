#pragma once

#include "engine/container/Installer.h"
#include "engine/container/TypeName.h"
#include "engine/scene/Ref.h"

#include <string>

namespace Engine
{
class GameObject;
}

namespace DefaultNamespace
{

// Lets a level scene run on its own (`vaultline --scene "Level 01"`, the
// autopilot, the level's tests): when the level is opened outside the main
// scene, it stands in for what the main scene would provide — the tuning,
// the touch input and haptics, the camera rig with the light and sky, the
// move screen with its stick, the level's signals — and for the session
// flow that starts the level and answers a granted revive. Inside the main
// scene (a camera rig is already bound above the level) it binds nothing.
class StandaloneLevelInstaller final : public Engine::Installer
{
public:
    VL_TYPE_NAME(StandaloneLevelInstaller);

    // The camera rig, sun, sky and event system.
    Engine::Ref<Engine::GameObject> stage;
    // The move screen (its own context builds the stick).
    Engine::Ref<Engine::GameObject> moveScreen;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void InstallBindings(Engine::Container& container) override;

    // Whether `container` sits below a context that provides the game's
    // main services (then the level needs nothing of this installer).
    static bool InsideSession(Engine::Container& container);
    // Where the scene `sceneName` stands in the level catalogue (the one
    // bound, else the shipped asset), or -1 when it is not listed.
    static int CatalogueIndex(Engine::Container& container, const std::string& sceneName);
};

} // namespace DefaultNamespace
