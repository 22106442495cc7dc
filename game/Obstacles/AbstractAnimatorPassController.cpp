/*
 * Drives a pass through one animator trigger: TriggerName picks the path for Play, for the
 * expected duration and for the authoring check alike, so the three cannot disagree.
 */
#include "game/Obstacles/AbstractAnimatorPassController.h"

#include "game/Obstacles/ObstacleAnimatorRules.h"

namespace DefaultNamespace
{

void AbstractAnimatorPassController::Reflect(Engine::FieldVisitor& visitor)
{
    AbstractAnimatedPassController::Reflect(visitor);
    Engine::Field(visitor, "animator", animator);
}

void AbstractAnimatorPassController::Play()
{
    // Without an animator or the named parameter nothing is triggered, and no clip starts that
    // could raise OnFinish.
    if (animator.IsValid() && animator->HasParameter(TriggerName()))
        animator->SetTrigger(TriggerName());
}

float AbstractAnimatorPassController::ExpectedDuration() const
{
    return ObstacleAnimatorRules::PathLength(animator.Get(), TriggerName());
}

void AbstractAnimatorPassController::CheckAuthored(Engine::GameObject& root,
                                                   std::vector<std::string>& problems) const
{
    AbstractAnimatedPassController::CheckAuthored(root, problems);
    // Objects are compared by address, so a child of the same name still counts as another object.
    if (animator.IsValid() && &animator->Owner() != &Owner())
        problems.push_back("its animator sits on \"" + animator->Owner().Name() +
                           "\": the clip's OnFinish() event reaches only the animator's own object");
    ObstacleAnimatorRules::Check(animator.Get(), TriggerName(), problems);
}

} // namespace DefaultNamespace
