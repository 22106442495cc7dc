#pragma once

#include "engine/physics/Rigidbody.h"
#include "game/Camera/CameraController.h"
#include "game/Player/HumanPlayerController.h"
#include "library/LevelManagement/Model/AbstractLevel.h"

#include "engine/scene/Ref.h"

namespace Engine
{
class Resources;
class SceneManager;
} // namespace Engine

namespace DefaultNamespace
{

// The root of the level scenes until the full level runtime takes its
// place: the catalogue's behaviour (start, finish, reports) plus what a
// playable level needs of its root — activating it gives the player
// control and points the follow camera at it, deactivating takes both
// away, and RevivePlayer brings a dead player back at the safest recorded
// place and activates the level again.
class PlaceholderLevel final : public LibraryOrlix::LevelManagement::Model::AbstractLevel
{
    VL_COMPONENT(PlaceholderLevel)

public:
    // The level's player (none in a catalogue-only scene).
    Engine::Ref<HumanPlayerController> humanPlayerController;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    HumanPlayerController* GetHumanPlayerController() const { return humanPlayerController.Get(); }
    bool RevivedOnce() const { return revivedOnce; }

    void SetActivated(bool activated) override;
    // Revives a dead player (a live one is left alone) and reactivates
    // the level; resolves at once.
    Engine::Promise<> RevivePlayer();

protected:
    // The level names what it lacks to be played (no player start, a
    // player missing a piece), with its scene, when its scene wakes.
    void Awake() override;

private:
    bool revivedOnce = false;
    std::shared_ptr<Engine::SceneManager> scenes;
    std::shared_ptr<Engine::Resources> resources;
    Engine::Ref<CameraController> cameraController;
};

} // namespace DefaultNamespace
