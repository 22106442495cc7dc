/*
 * Holds the warm-up pose between Start and Stop: a bool keeps the clip on, and the visuals'
 * rotation is set at once on entry but tweened back on exit. Since that tween can outlive Stop,
 * the next Start has to cancel it.
 */
#include "game/Player/States/WarmUpState.h"

#include "engine/animation/Animator.h"
#include "engine/container/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace DefaultNamespace
{

void WarmUpState::Inject(Engine::Injection& injection)
{
    injection.Get(animator);
    injection.Get(visuals, "visuals");
    injection.Get(tweens);
}

void WarmUpState::Start()
{
    if (animator.IsValid())
        animator->SetBool("warm_up", true);
    if (visuals.IsValid())
    {
        // Kill a turn-back still running from an earlier warm-up, or it
        // would undo this turn.
        if (tweens)
            tweens->KillTweensOf(&visuals->GetTransform());
        visuals->GetTransform().SetForward({0.0f, 0.0f, -1.0f});
    }
}

void WarmUpState::Stop()
{
    if (animator.IsValid())
        animator->SetBool("warm_up", false);
    // The target is the identity in local space, so the model ends aligned with its parent
    // whichever way that faces.
    if (visuals.IsValid() && tweens)
        Engine::TweenLocalRotation(*tweens, visuals->GetTransform(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                   cTurnBackDuration);
}

} // namespace DefaultNamespace
