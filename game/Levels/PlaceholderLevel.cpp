#include "game/Levels/PlaceholderLevel.h"

#include "game/Camera/CameraController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Player/HumanPlayerController.h"

#include "game/Levels/LevelContentRules.h"
#include "game/Player/PlayerContentRules.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/log/Log.h"

VL_REGISTER_COMPONENT(DefaultNamespace::PlaceholderLevel);

namespace DefaultNamespace
{

void PlaceholderLevel::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractLevel::Reflect(visitor);
    Engine::Field(visitor, "humanPlayerController", humanPlayerController);
}

void PlaceholderLevel::Inject(Engine::Injection& injection)
{
    AbstractLevel::Inject(injection);
    // A level opened without a camera rig (a test, a tool) still plays.
    injection.Optional(cameraController);
    injection.Optional(scenes);
    injection.Optional(resources);
}

void PlaceholderLevel::Awake()
{
    const std::string scene = scenes ? scenes->SceneName(Owner().Scene()) : std::string();
    const std::string file = scene.empty() ? "level \"" + Owner().Name() + "\"" : "scene \"" + scene + "\"";
    Engine::LoadErrors errors;
    // Only the build's levels must be playable; a showcase may borrow a
    // level root without a player.
    if (scenes && !scene.empty() && scenes->BuildIndexOf(scene) >= 0)
        LevelContentRules::Check(Owner(), file, errors);
    PlayerContentRules::Check(resources.get(), Owner(), file, errors);
    for (const Engine::LoadError& error : errors)
        Engine::Log::ErrorFrom("PlaceholderLevel", "{}", error.Text());
}

void PlaceholderLevel::SetActivated(bool activated)
{
    AbstractLevel::SetActivated(activated);
    HumanPlayerController* player = humanPlayerController.Get();
    if (CameraController* camera = cameraController.Get())
        camera->SetTarget(activated && player != nullptr ? &player->Owner() : nullptr);
    // A dead player keeps lying: control comes back with the revive.
    if (player != nullptr && (!activated || !player->IsDead()))
        player->SetControl(activated);
    // The level's opponents guard, patrol and shoot only while it plays; the
    // fallen stay as they lie.
    for (ComputerPlayerController* opponent : Owner().GetComponentsInChildren<ComputerPlayerController>())
        if (!opponent->IsDead())
            opponent->SetControl(activated);
}

Engine::Promise<> PlaceholderLevel::RevivePlayer()
{
    HumanPlayerController* player = humanPlayerController.Get();
    if (player == nullptr || !player->IsDead())
        return Engine::Resolved();
    revivedOnce = true;
    player->Revive(player->GetAndPopRevivePosition());
    SetActivated(true);
    return Engine::Resolved();
}

} // namespace DefaultNamespace
