/*
 * Checks an obstacle's animator controller and measures its path, reading only the controller's
 * data and playing nothing. Both entry points pick the controller through ControllerOf and find
 * the states the trigger leads to through StatesEnteredBy. Check then looks for a finish event and
 * a way out in each of those states, while PathLength takes the longest playing time among their
 * clips.
 */
#include "game/Obstacles/ObstacleAnimatorRules.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"

#include <algorithm>

namespace DefaultNamespace
{

namespace
{
// The controller the animator reports as its current one wins; otherwise the authored reference is
// used, so the rules can also be applied when no current one is reported. Null means neither
// exists.
const Engine::AnimatorController* ControllerOf(const Engine::Animator* animator)
{
    if (animator == nullptr)
        return nullptr;
    if (const Engine::AnimatorController* running = animator->Controller())
        return running;
    return animator->controller.Get();
}

// The states a transition testing `trigger` leads to.
std::vector<int> StatesEnteredBy(const Engine::AnimatorController& controller, const char* trigger)
{
    std::vector<int> states;
    const int parameter = controller.FindParameter(trigger);
    // An unknown trigger gives an empty list, which PathLength turns into 0.
    if (parameter < 0)
        return states;
    // A state reached by several transitions is listed once, so Check reports its problems once.
    // Other conditions on the same transition are not weighed.
    for (const Engine::AnimatorTransition& transition : controller.transitions)
        for (const Engine::AnimatorCondition& condition : transition.conditions)
            if (condition.parameter == parameter)
                if (std::find(states.begin(), states.end(), transition.to) == states.end())
                    states.push_back(transition.to);
    return states;
}

// One motion with the event is enough, even when the state has several; motions without a clip are
// skipped.
bool RaisesFinish(const Engine::AnimatorStateDesc& state)
{
    return std::any_of(state.motions.begin(), state.motions.end(),
                       [](const Engine::AnimatorMotion& motion)
                       {
                           return motion.clip &&
                                  std::any_of(motion.clip->events.begin(), motion.clip->events.end(),
                                              [](const Engine::AnimationEvent& event)
                                              { return event.function == "OnFinish"; });
                       });
}
} // namespace

void ObstacleAnimatorRules::Check(const Engine::Animator* animator, const char* trigger,
                                  std::vector<std::string>& problems)
{
    const Engine::AnimatorController* controller = ControllerOf(animator);
    if (controller == nullptr)
    {
        problems.push_back(std::string("has no animator with a controller on its own object: nothing plays "
                                       "the path (the clip's OnFinish event reaches only that object)"));
        return;
    }
    const int parameter = controller->FindParameter(trigger);
    // The index is tested first because a negative one cast to size_t would read far outside the
    // parameters. A parameter of the right name but another type is reported the same way.
    if (parameter < 0 || controller->parameters[static_cast<std::size_t>(parameter)].type !=
                             Engine::EAnimatorParameterType::Trigger)
    {
        problems.push_back("the animator controller \"" + controller->name + "\" has no trigger \"" +
                           trigger + "\": the path never starts");
        return;
    }
    const std::vector<int> entered = StatesEnteredBy(*controller, trigger);
    if (entered.empty())
        problems.push_back("no transition of \"" + controller->name + "\" fires on the trigger \"" + trigger +
                           "\": the path never starts");
    for (const int index : entered)
    {
        const Engine::AnimatorStateDesc& state = controller->states[static_cast<std::size_t>(index)];
        if (!RaisesFinish(state))
            problems.push_back("the state \"" + state.name + "\" of \"" + controller->name +
                               "\" raises no OnFinish() event: the player would never leave the path");
        // A transition back to the same state doesn't count as leaving. Where the transition leads
        // isn't checked further, only that it goes to another state.
        const bool leaves = std::any_of(controller->transitions.begin(), controller->transitions.end(),
                                        [&](const Engine::AnimatorTransition& transition)
                                        { return transition.from == index && transition.to != index; });
        if (!leaves)
            problems.push_back("the state \"" + state.name + "\" of \"" + controller->name +
                               "\" never returns to idle: the obstacle would work once");
    }
}

float ObstacleAnimatorRules::PathLength(const Engine::Animator* animator, const char* trigger)
{
    const Engine::AnimatorController* controller = ControllerOf(animator);
    if (controller == nullptr)
        return 0.0f;
    float longest = 0.0f;
    for (const int index : StatesEnteredBy(*controller, trigger))
    {
        const Engine::AnimatorStateDesc& state = controller->states[static_cast<std::size_t>(index)];
        for (const Engine::AnimatorMotion& motion : state.motions)
            if (motion.clip)
                longest = std::max(longest, motion.clip->length / std::max(state.speed, 1e-3f));
    }
    return longest;
}

} // namespace DefaultNamespace
