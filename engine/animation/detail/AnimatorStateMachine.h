#pragma once

#include "engine/animation/AnimatorController.h"

#include <vector>

namespace Engine
{

// The running state of one animator's controller: parameter values, the
// current state, the transition under way and the times of both states.
// It decides what is sampled each frame (clip, time, weight) and which
// stretches of clip time were played (for events); AnimatorPose does the
// sampling and writing. Times are normalised (1 = one pass of the state).
class AnimatorStateMachine
{
public:
    struct Sample
    {
        int clip = 0; // index into the controller's clips
        float time = 0.0f;
        float weight = 0.0f;
    };
    struct EventWindow
    {
        int clip = 0;
        float from = 0.0f; // play time in seconds since the clip's start
        float to = 0.0f;
        bool includeFrom = false;
    };
    struct Playback
    {
        int state = -1;
        float time = 0.0f;     // normalised, unbounded (2.3 = third pass)
        float previous = 0.0f; // before the last update
        bool fresh = true;     // not updated since the state was entered
    };

    AnimatorStateMachine() = default;
    // A copy runs the same controller from its entry state, with its
    // parameters at their defaults: what an instantiated animator starts with.
    AnimatorStateMachine(const AnimatorStateMachine& other) { Reset(other.mController); }
    AnimatorStateMachine& operator=(const AnimatorStateMachine&) = delete;

    void Reset(const AnimatorController* controller);
    const AnimatorController* Controller() const { return mController; }

    // Values of every parameter, ints and bools included, by index.
    std::vector<float>& Values() { return mValues; }
    const std::vector<float>& Values() const { return mValues; }

    // Runs transitions and advances time by `seconds` of animator time
    // (the animator's speed already applied). Fills Samples() and Windows().
    void Update(float seconds);
    // Makes `state` current at once, ending any transition.
    void JumpTo(int state, float normalizedTime);

    const std::vector<Sample>& Samples() const { return mSamples; }
    const std::vector<EventWindow>& Windows() const { return mWindows; }
    // The weight of the pose frozen when a transition was interrupted.
    float SnapshotWeight() const { return mSnapshotActive ? mSnapshotWeight : 0.0f; }
    // True for the update in which the pose has to be frozen (before it is
    // written).
    bool SnapshotRequested() const { return mSnapshotRequested; }

    const Playback& Current() const { return mCurrent; }
    const Playback& Next() const { return mNext; }
    bool InTransition() const { return mInTransition; }
    float TransitionProgress() const;
    // The length in seconds of one pass of a state, with its blend now.
    float StateLength(int state) const;

private:
    bool TryTransition(const Playback& source, bool interrupting);
    bool ConditionsHold(const AnimatorTransition& transition, const Playback& source) const;
    void Begin(const AnimatorTransition& transition, bool interrupting);
    void Advance(Playback& playback, float seconds, bool raiseEvents);
    void AddSamples(const Playback& playback, float weight);
    // Blend weights of a state's motions for the current parameter values.
    void MotionWeights(const AnimatorStateDesc& state, std::vector<float>& weights) const;

    const AnimatorController* mController = nullptr;
    std::vector<float> mValues;
    Playback mCurrent;
    Playback mNext;
    bool mInTransition = false;
    bool mInterruptible = false;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
    bool mSnapshotActive = false;
    bool mSnapshotRequested = false;
    float mSnapshotWeight = 0.0f;
    std::vector<Sample> mSamples;
    std::vector<EventWindow> mWindows;
    mutable std::vector<float> mWeights;
};

} // namespace Engine
