/*
 * Plays two cues on one timeline: Update adds up unscaled time and fires each cue once its delay
 * has passed, with a flag to stop repeats. The cues don't depend on each other, so either may come
 * first.
 */
#include "game/Playground/CombatShowcase.h"

// HumanPlayerController's inline accessors need these complete.
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RigSkin.h"

#include "game/Opponents/Bomb/RemoteController.h"
#include "game/Opponents/ComputerPlayerController.h"
#include "game/Player/HumanPlayerController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Playground
{

VL_REGISTER_COMPONENT(CombatShowcase);

void CombatShowcase::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "player", player);
    Engine::Field(visitor, "guard", guard);
    Engine::Field(visitor, "punchDelay", punchDelay);
    Engine::Field(visitor, "bombId", bombId);
    Engine::Field(visitor, "boomDelay", boomDelay);
}

void CombatShowcase::Update()
{
    // Real time: the hit-stop slows the game clock, not the show.
    elapsed += GetWorld().GetTime().UnscaledDeltaTime();
    // While either reference is invalid the punch stays pending, and fires on the first later
    // frame that finds both.
    if (!punched && elapsed >= punchDelay && player.IsValid() && guard.IsValid())
    {
        // Set whatever becomes of the request, so a refused attack is not retried.
        punched = true;
        player->TryStartMeleeState(*guard);
    }
    if (!boomed && elapsed >= boomDelay)
    {
        boomed = true;
        DefaultNamespace::RemoteController::boom.Invoke(bombId);
    }
}

} // namespace Playground
