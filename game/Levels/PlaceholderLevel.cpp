#include "game/Levels/PlaceholderLevel.h"

#include "game/Camera/CameraController.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"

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
