/*
 * Turns the cohort name, asked of the mediator in Awake, into flags that other code reads through
 * AbTestData, and hands requests for the debug window to the same mediator.
 */
#include "game/Services/AbTestController.h"

#include "engine/container/Container.h"
#include "engine/scene/World.h"
#include "engine/scenes/ComponentRegistry.h"
#include "game/Services/QuorbitMediator.h"

namespace DefaultNamespace
{

AbTestController::Data AbTestController::Data::FromCohort(const std::string& cohort)
{
    Data data;
    data.AdFrequency60_5_0 = true;
    // The names must match exactly, case included, so at most one of these three flags is on; an
    // empty or unknown cohort leaves them all off.
    data.OldControls = cohort == "OldControls";
    data.NoBonusEndGame = cohort == "NoBonusEndGame";
    data.EnemiesTakeLongerToShoot = cohort == "EnemiesTakeLongerToShoot";
    return data;
}

void AbTestController::Data::ShowDebugWindow(Engine::World& world)
{
    // With several controllers in the world, the first one found answers.
    const std::vector<AbTestController*> found = world.FindObjectsOfType<AbTestController>();
    if (!found.empty())
        found.front()->ShowDebugWindow();
}

void AbTestController::Inject(Engine::Injection& injection)
{
    injection.Get(mMediator);
}

void AbTestController::Awake()
{
    // Without a mediator the flags keep their defaults.
    if (QuorbitMediator* mediator = mMediator.Get())
        mData = Data::FromCohort(mediator->GetPlayerCohort());
}

void AbTestController::ShowDebugWindow()
{
    if (QuorbitMediator* mediator = mMediator.Get())
        mediator->ShowAbTestDebugWindow();
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::AbTestController);
