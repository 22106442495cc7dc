/*
 * Steps one controller's state machine and works out what a pose needs each frame. Update first
 * looks for a transition to begin, then moves the clocks of the states being played, then lists
 * clips with weights. The parameter values in mValues drive conditions, playback speed and blend
 * weights alike. mNext takes part only while a transition runs, and becomes mCurrent when it ends.
 * mWeights is scratch space shared by StateLength and AddSamples, so its contents last only until
 * the next call of either.
 */
#include "engine/animation/detail/AnimatorStateMachine.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

void AnimatorStateMachine::Reset(const AnimatorController* controller)
{
    mController = controller;
    mValues.clear();
    mInTransition = false;
    mSnapshotActive = false;
    mSnapshotRequested = false;
    mSamples.clear();
    mWindows.clear();
    mCurrent = {};
    mNext = {};
    if (!controller)
        return;
    // Exactly one value is pushed per parameter, in the controller's order, because conditions,
    // speeds and blends look up mValues by parameter index. Triggers share the default case with
    // bools and are stored as 1 or 0.
    for (const AnimatorParameterDesc& parameter : controller->parameters)
    {
        switch (parameter.type)
        {
        case EAnimatorParameterType::Float:
            mValues.push_back(parameter.defaultFloat);
            break;
        case EAnimatorParameterType::Int:
            mValues.push_back(static_cast<float>(parameter.defaultInt));
            break;
        default:
            mValues.push_back(parameter.defaultBool ? 1.0f : 0.0f);
            break;
        }
    }
    mCurrent.state = controller->defaultState;
}

void AnimatorStateMachine::JumpTo(int state, float normalizedTime)
{
    // Time and previous start equal, so the jump itself does not count as played time or as a
    // crossed pass boundary.
    mCurrent = Playback{state, normalizedTime, normalizedTime, true};
    mInTransition = false;
    mSnapshotActive = false;
}

float AnimatorStateMachine::TransitionProgress() const
{
    if (!mInTransition)
        return 0.0f;
    // A transition without a duration counts as complete, which also avoids dividing by zero.
    return mDuration > 0.0f ? std::clamp(mElapsed / mDuration, 0.0f, 1.0f) : 1.0f;
}

void AnimatorStateMachine::MotionWeights(const AnimatorStateDesc& state, std::vector<float>& weights) const
{
    const std::size_t count = state.motions.size();
    weights.assign(count, 0.0f);
    // A lone motion returns before blendParameter is read, so a plain state needs no valid
    // parameter index.
    if (count == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    const float value = mValues[state.blendParameter];
    if (value <= state.motions.front().threshold)
    {
        weights.front() = 1.0f;
        return;
    }
    if (value >= state.motions.back().threshold)
    {
        weights.back() = 1.0f;
        return;
    }
    // The search relies on thresholds in ascending order. With thresholds 0, 2 and 6 and a value
    // of 3, the pair 2 and 6 gives f = 0.25 and the weights become 0, 0.75 and 0.25.
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        const float lo = state.motions[i].threshold;
        const float hi = state.motions[i + 1].threshold;
        if (value >= lo && value <= hi)
        {
            // Two motions may share a threshold; the first then takes the full weight instead of
            // the division by zero.
            const float f = hi > lo ? (value - lo) / (hi - lo) : 0.0f;
            weights[i] = 1.0f - f;
            weights[i + 1] = f;
            return;
        }
    }
}

float AnimatorStateMachine::StateLength(int state) const
{
    const AnimatorStateDesc& desc = mController->states[state];
    MotionWeights(desc, mWeights);
    float length = 0.0f;
    // The length is the weighted mean of the clips: 1 s at 0.75 and 2 s at 0.25 make a pass of
    // 1.25 s.
    for (std::size_t i = 0; i < desc.motions.size(); ++i)
        length += mWeights[i] * desc.motions[i].clip->length;
    // Advance divides by this result, hence the lower bound.
    return std::max(length, AnimationClip::cMinLength);
}

bool AnimatorStateMachine::ConditionsHold(const AnimatorTransition& transition, const Playback& source) const
{
    if (transition.hasExitTime)
    {
        const AnimatorStateDesc& state = mController->states[source.state];
        bool reached = false;
        // With an exit time of 0.75, a looping state at 2.8 qualifies because 0.8 lies past it. A
        // step from 1.7 to 2.1 qualifies too, since the boundary at 2 was crossed. Otherwise the
        // unbounded time is compared directly, so an exit time of 2.5 in a looping state means
        // halfway through the third pass.
        if (state.loop && transition.exitTime < 1.0f)
        {
            // Each pass: from the exit time to the end of the pass, or a pass
            // boundary crossed in one update (a long frame).
            const float pass = std::floor(source.time);
            reached = source.time - pass >= transition.exitTime ||
                      (!source.fresh && pass > std::floor(source.previous));
        }
        else
            reached = source.time >= transition.exitTime;
        if (!reached)
            return false;
    }
    // Every condition must hold. An empty list passes, which lets a transition depend on its exit
    // time alone.
    for (const AnimatorCondition& condition : transition.conditions)
    {
        const float value = mValues[condition.parameter];
        bool holds = false;
        switch (condition.mode)
        {
        case EConditionMode::If:
            holds = value != 0.0f;
            break;
        case EConditionMode::IfNot:
            holds = value == 0.0f;
            break;
        case EConditionMode::Greater:
            holds = value > condition.threshold;
            break;
        case EConditionMode::Less:
            holds = value < condition.threshold;
            break;
        case EConditionMode::Equals:
            holds = value == condition.threshold;
            break;
        case EConditionMode::NotEqual:
            holds = value != condition.threshold;
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

bool AnimatorStateMachine::TryTransition(const Playback& source, bool interrupting)
{
    // List order is priority: the first transition that qualifies wins, and at most one begins per
    // call.
    for (const AnimatorTransition& transition : mController->transitions)
    {
        if (transition.from == AnimatorTransition::cAnyState)
        {
            // Without this check an any-state transition would restart its own target on each test
            // for as long as its conditions held.
            if (transition.to == source.state && !transition.canTransitionToSelf)
                continue;
        }
        else if (transition.from != source.state)
            continue;
        if (!ConditionsHold(transition, source))
            continue;
        // Here source refers to mCurrent or mNext, which Begin overwrites, so it must not be read
        // after this call.
        Begin(transition, interrupting);
        return true;
    }
    return false;
}

void AnimatorStateMachine::Begin(const AnimatorTransition& transition, bool interrupting)
{
    // The transition consumes every trigger it tested.
    for (const AnimatorCondition& condition : transition.conditions)
        if (mController->parameters[condition.parameter].type == EAnimatorParameterType::Trigger)
            mValues[condition.parameter] = 0.0f;

    if (interrupting)
    {
        // The blend under way is frozen as it stands and fades out; the
        // state it was heading to counts as the one being left.
        mSnapshotRequested = true;
        mSnapshotActive = true;
        mCurrent = mNext;
    }
    mNext = Playback{transition.to, transition.offset, transition.offset, true};
    mElapsed = 0.0f;
    mDuration = transition.duration;
    mInterruptible = transition.interruptible;
    mInTransition = true;
    // An instant transition switches state here, and Update then advances the new state within the
    // same frame.
    if (mDuration <= 0.0f)
    {
        mCurrent = mNext;
        mInTransition = false;
        mSnapshotActive = false;
    }
}

void AnimatorStateMachine::Advance(Playback& playback, float seconds, bool raiseEvents)
{
    const AnimatorStateDesc& state = mController->states[playback.state];
    float speed = state.speed;
    if (state.speedParameter >= 0)
        speed *= mValues[state.speedParameter];
    const float length = StateLength(playback.state);
    playback.previous = playback.time;
    // Seconds become passes: 0.1 s at speed 2 in a state 0.5 s long adds 0.4.
    playback.time += seconds * speed / length;

    // Events come from the heaviest motion of a blend (the clip itself for
    // a plain state); StateLength left the weights in mWeights.
    std::size_t heaviest = 0;
    // The strict comparison leaves a tie with the earlier motion.
    for (std::size_t i = 1; i < state.motions.size(); ++i)
        if (mWeights[i] > mWeights[heaviest])
            heaviest = i;
    const AnimationClip& clip = *state.motions[heaviest].clip;
    // Window times are unbounded clip seconds: going from 0.9 to 1.2 in a 2 s clip gives 1.8 to
    // 2.4. The fresh flag includes the starting point only in the first window after entry, since
    // later windows begin where the last one ended.
    if (raiseEvents && !clip.events.empty())
        mWindows.push_back({mController->ClipIndex(&clip), playback.previous * clip.length,
                            playback.time * clip.length, playback.fresh});
    playback.fresh = false;
}

void AnimatorStateMachine::AddSamples(const Playback& playback, float weight)
{
    if (weight <= 0.0f)
        return;
    const AnimatorStateDesc& state = mController->states[playback.state];
    MotionWeights(state, mWeights);
    for (std::size_t i = 0; i < state.motions.size(); ++i)
    {
        if (mWeights[i] <= 0.0f)
            continue;
        const AnimationClip& clip = *state.motions[i].clip;
        // All motions of a blend share one normalised time, which keeps them in phase: at 0.5, a 1
        // s clip is read at 0.5 s and a 2 s clip at 1 s. Multiplying the weights splits the
        // state's share among its motions.
        mSamples.push_back({mController->ClipIndex(&clip), clip.LocalTime(playback.time * clip.length),
                            weight * mWeights[i]});
    }
}

void AnimatorStateMachine::Update(float seconds)
{
    // Results describe a single update, and they are cleared before the controller check so that
    // none linger without one.
    mSamples.clear();
    mWindows.clear();
    mSnapshotRequested = false;
    if (!mController)
        return;

    // 1. Transitions, tested on the parameters as the frame's game code left
    //    them and on the state times of the last update.
    if (!mInTransition)
        TryTransition(mCurrent, false);
    else if (mInterruptible)
        TryTransition(mNext, true);

    // 2. Time. While an interrupted blend fades out as a frozen pose, the
    //    state it was heading to is not sampled any more: its clock runs on
    //    (it takes over if the new transition is cut short) but its events
    //    are not raised, or an interrupted punch would still land.
    Advance(mCurrent, seconds, !(mInTransition && mSnapshotActive));
    if (mInTransition)
    {
        Advance(mNext, seconds, true);
        mElapsed += seconds;
        if (mElapsed >= mDuration)
        {
            // The handover follows Advance, so the new state keeps the time it has already played
            // instead of restarting.
            mCurrent = mNext;
            mInTransition = false;
            mSnapshotActive = false;
        }
    }

    // 3. What to sample.
    if (!mInTransition)
    {
        AddSamples(mCurrent, 1.0f);
        return;
    }
    // The two sides add up to 1. After 0.1 s of a 0.4 s transition, the next state gets 0.25 and
    // the old state, or the frozen pose standing in for it, gets 0.75.
    const float w = TransitionProgress();
    if (mSnapshotActive)
        mSnapshotWeight = 1.0f - w;
    else
        AddSamples(mCurrent, 1.0f - w);
    AddSamples(mNext, w);
}

} // namespace Engine
