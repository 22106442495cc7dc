#pragma once

#include "engine/animation/AnimationClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class EAnimatorParameterType : std::uint8_t
{
    Float,
    Int,
    Bool,
    // A bool that the transition using it resets (consumes).
    Trigger,
};

struct AnimatorParameterDesc
{
    std::string name;
    int hash = 0;
    EAnimatorParameterType type = EAnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class EConditionMode : std::uint8_t
{
    If,       // bool or trigger set
    IfNot,    // bool not set
    Greater,  // float or int above threshold
    Less,     // float or int below threshold
    Equals,   // int equal to threshold
    NotEqual, // int different from threshold
};

struct AnimatorCondition
{
    int parameter = -1; // index into the controller's parameters
    EConditionMode mode = EConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition
{
    static constexpr int cAnyState = -1;

    int from = cAnyState; // state index, or cAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition also waits until the source state's
    // normalised time reaches `exitTime` (each pass, for looping states and
    // exit times below 1).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Crossfade length in seconds of animator time; 0 cuts.
    float duration = 0.1f;
    // Normalised time at which the destination starts.
    float offset = 0.0f;
    // Any-state transitions only: whether it may restart the state it
    // leads to while that state is current.
    bool canTransitionToSelf = false;
    // While this transition blends, any-state transitions and those of its
    // destination may interrupt it (the blended pose is frozen and fades
    // out under the new transition).
    bool interruptible = false;
};

// One clip of a state's 1D blend (a plain state has exactly one).
struct AnimatorMotion
{
    AnimationClipPtr clip;
    std::string clipPath;
    float threshold = 0.0f;
};

struct AnimatorStateDesc
{
    std::string name;
    std::string tag;
    int nameHash = 0;
    int tagHash = 0;
    // One motion, or several blended by `blendParameter` between their
    // thresholds (sorted), with their normalised times kept in step.
    std::vector<AnimatorMotion> motions;
    int blendParameter = -1;
    float speed = 1.0f;
    int speedParameter = -1; // a float the speed is multiplied by, or -1
    bool loop = false;       // the motions' own flag (they must agree)
};

// A state machine of animation as shared, immutable data: parameters with
// their defaults, states, transitions (in evaluation order: any-state ones
// first, then the current state's, each in authored order) and the default
// state. Loaded from JSON (see README.md).
class AnimatorController
{
public:
    std::string name;
    std::vector<AnimatorParameterDesc> parameters;
    std::vector<AnimatorStateDesc> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    // Every distinct clip of the states, in first-use order.
    std::vector<AnimationClipPtr> clips;

    int FindParameter(int hash) const;
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    int ClipIndex(const AnimationClip* clip) const;

    // Fills hashes, sorts blend motions, collects `clips` and checks the
    // references; returns what is wrong, or an empty string.
    std::string Finish();
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// The id of a parameter, state or tag name (32-bit FNV-1a), computed once
// by callers that set parameters every frame.
int AnimatorHash(std::string_view name);

} // namespace Engine
