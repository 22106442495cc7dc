/*
 * Wraps the animated pass with a zipline's own steps: the trolley is wound before the base Start,
 * a melee is tried after each base Tick, and the "zipline" bool is cleared after the base Stop.
 */
#include "game/Player/States/ZiplineState.h"

#include "game/Obstacles/ZiplineController.h"
#include "game/Player/HumanPlayerController.h"
#include "game/Session/Settings.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Transform.h"

namespace DefaultNamespace
{

glm::vec3 ZiplineState::EndVelocity() const
{
    return GetSettings() ? GetSettings()->ziplineEndVelocity : glm::vec3(0.0f);
}

void ZiplineState::PlayPlayerAnimation()
{
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("zipline", true);
}

void ZiplineState::Start()
{
    // The cast gives null for any other kind of controller; the winding is then skipped and the
    // pass still starts.
    auto* zipline = dynamic_cast<ZiplineController*>(AnimatedPassController());
    if (zipline != nullptr && HumanPlayerController() != nullptr)
        zipline->WindSplineToPoint(HumanPlayerController()->GetTransform().Position());
    AbstractAnimatedPassState::Start();
}

void ZiplineState::Tick()
{
    AbstractAnimatedPassState::Tick();
    // The type needs its namespace here because the bare name finds the inherited accessor.
    if (DefaultNamespace::HumanPlayerController* player = HumanPlayerController())
        player->TryStartMeleeStateIfNeccessary();
}

void ZiplineState::Stop()
{
    AbstractAnimatedPassState::Stop();
    if (Engine::Animator* animator = GetAnimator())
        animator->SetBool("zipline", false);
}

} // namespace DefaultNamespace
