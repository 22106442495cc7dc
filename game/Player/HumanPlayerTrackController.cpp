#include "game/Player/HumanPlayerTrackController.h"

#include "game/Player/HumanPlayerController.h"
#include "game/Player/PlayerTrack.h"
#include "game/Session/Settings.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/World.h"

#include <cmath>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(HumanPlayerTrackController);

void HumanPlayerTrackController::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "humanPlayerController", humanPlayerController);
}

void HumanPlayerTrackController::Inject(Engine::Injection& injection)
{
    injection.Get(settings);
    injection.Get(positions);
}

void HumanPlayerTrackController::Update()
{
    time += GetWorld().GetTime().DeltaTime();
    // A broken interval (zero, negative, NaN) samples every frame rather
    // than never: an empty track would send every revive to the fallback.
    const float interval = settings ? settings->playerTrackInterval : 0.0f;
    if (std::isfinite(interval) && time < interval)
        return;
    time = 0.0f;
    HumanPlayerController* player = humanPlayerController.Get();
    if (player == nullptr || player->IsDead() || !positions || !player->IsGrounded())
        return;
    positions->Push(player->GetTransform().Position());
}

} // namespace DefaultNamespace
