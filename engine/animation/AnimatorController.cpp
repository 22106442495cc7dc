/*
 * Prepares and searches the shared data of an animator controller. Finish is the gate between
 * loading and use: it fills the hashes, sorts blend motions, gathers the clips, checks the indices
 * and orders the transitions, and the first problem found ends it with a message. Parameters are
 * found by hash and states by text, so a parameter lookup needs the hashes filled first, while a
 * state lookup works on a half-built controller.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cstdint>

namespace Engine
{

int AnimatorHash(std::string_view name)
{
    std::uint32_t hash = 2166136261u;
    for (char c : name)
    {
        // The cast to an unsigned byte keeps names with bytes above 127 the same where char is
        // signed. The product wraps at 32 bits, and the result may be negative as an int: "a"
        // gives 0xE40C292C, which is -468965076.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

int AnimatorController::FindParameter(int hash) const
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash)
            return static_cast<int>(i);
    // -1 means not found and is an index, not an id; ids themselves may be negative.
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const
{
    return FindParameter(AnimatorHash(parameterName));
}

int AnimatorController::FindState(std::string_view stateName) const
{
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::ClipIndex(const AnimationClip* clip) const
{
    // Clips are compared by address, so two separately loaded clips with equal content count as
    // two.
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].get() == clip)
            return static_cast<int>(i);
    return -1;
}

std::string AnimatorController::Finish()
{
    if (states.empty())
        return "a controller needs at least one state";
    if (defaultState < 0 || defaultState >= static_cast<int>(states.size()))
        return "the default state does not exist";
    for (AnimatorParameterDesc& parameter : parameters)
        parameter.hash = AnimatorHash(parameter.name);
    // Hashes are compared, not names, so two different names that share a hash are refused as
    // well: FindParameter could only ever return the first.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (parameters[i].hash == parameters[j].hash)
                return "parameter \"" + parameters[i].name + "\" is declared twice";
    const auto numeric = [this](int index)
    {
        // An index of -1 gives false, so "no parameter" needs no test of its own.
        return index >= 0 && (parameters[index].type == EAnimatorParameterType::Float ||
                              parameters[index].type == EAnimatorParameterType::Int);
    };
    // Emptied first, so that a second Finish does not keep clips from the one before.
    clips.clear();
    for (AnimatorStateDesc& state : states)
    {
        state.nameHash = AnimatorHash(state.name);
        state.tagHash = AnimatorHash(state.tag);
        if (state.motions.empty())
            return "state \"" + state.name + "\" has no clip";
        // Motions authored at 5, 0 and 2 end up as 0, 2 and 5; equal thresholds keep their
        // authored order.
        std::stable_sort(state.motions.begin(), state.motions.end(),
                         [](const AnimatorMotion& a, const AnimatorMotion& b)
                         { return a.threshold < b.threshold; });
        if (state.motions.size() > 1 && !numeric(state.blendParameter))
            return "state \"" + state.name + "\" blends several clips but names no float or int parameter";
        if (state.speedParameter >= 0 && !numeric(state.speedParameter))
            return "the speed parameter of state \"" + state.name + "\" is not a float or int";
        state.loop = state.motions.front().clip->loop;
        for (const AnimatorMotion& motion : state.motions)
        {
            if (!motion.clip)
                return "state \"" + state.name + "\" has a missing clip";
            if (motion.clip->loop != state.loop)
                return "the clips blended in state \"" + state.name + "\" must all loop or all not loop";
            // States playing A, B and A again leave clips as A, B.
            if (ClipIndex(motion.clip.get()) < 0)
                clips.push_back(motion.clip);
        }
    }
    for (const AnimatorTransition& transition : transitions)
    {
        const int count = static_cast<int>(states.size());
        // cAnyState is -1 and would fail the range test, so it is let through before that test.
        if (transition.to < 0 || transition.to >= count ||
            (transition.from != AnimatorTransition::cAnyState &&
             (transition.from < 0 || transition.from >= count)))
            return "a transition names a state that does not exist";
        if (transition.conditions.empty() && !transition.hasExitTime)
            return "the transition to \"" + states[transition.to].name +
                   "\" has neither a condition nor an exit time, so it would fire every frame";
        for (const AnimatorCondition& condition : transition.conditions)
        {
            if (condition.parameter < 0 || condition.parameter >= static_cast<int>(parameters.size()))
                return "a condition of the transition to \"" + states[transition.to].name +
                       "\" names no parameter";
            const bool flag = !numeric(condition.parameter);
            const bool flagMode =
                condition.mode == EConditionMode::If || condition.mode == EConditionMode::IfNot;
            // Bools and triggers take only If and IfNot, numbers only the other modes. Greater on
            // a bool compares true with false and is refused.
            if (flag != flagMode)
                return "a condition on \"" + parameters[condition.parameter].name +
                       "\" does not suit its type";
        }
    }
    // Any-state transitions are tried first; keep the authored order within
    // each group.
    std::stable_partition(transitions.begin(), transitions.end(),
                          [](const AnimatorTransition& t)
                          { return t.from == AnimatorTransition::cAnyState; });
    // An empty string means success.
    return {};
}

} // namespace Engine
