#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/detail/AnimatorPose.h"
#include "engine/animation/detail/AnimatorStateMachine.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AnimationSystem;

// Plays an AnimatorController on its object and the nodes below it. The
// animation system of the object's World advances every enabled animator
// once per frame, after the routines and tweens and before LateUpdate
// (so late code can override the animated pose), with the frame's scaled
// delta (or the real one with `unscaledTime`) times Speed().
//
// Parameters are set by name or by id (AnimatorHash, computed once).
// Unknown names and wrong types are reported and ignored. A trigger stays
// set until a transition that tests it fires (setting it twice before that
// fires one transition); ResetTrigger clears it.
//
// Only layer 0 exists; the layer arguments are there for readable calls.
// Events of the played clips go to the IAnimationEventReceiver components
// of this object (see README.md for the rule during crossfades).
class Animator final : public Component
{
    VL_COMPONENT(Animator)
public:
    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller);
    ~Animator() override;

    // Authored: the controller's resource path ("Animation/Player").
    Asset<AnimatorController> controller;
    // Authored: count real time instead of game time (HUD elements that
    // must not slow down with the game).
    bool unscaledTime = false;

    void SetController(AnimatorControllerPtr controller);
    const AnimatorController* Controller() const { return mMachine.Controller(); }

    float Speed() const { return mSpeed; }
    void SetSpeed(float speed);

    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    void SetTrigger(std::string_view name) { SetTrigger(AnimatorHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(AnimatorHash(name)); }
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value) { SetBool(AnimatorHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(AnimatorHash(name)); }
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(AnimatorHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(AnimatorHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(AnimatorHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(AnimatorHash(name)); }
    int GetInteger(int id) const;
    bool HasParameter(std::string_view name) const;

    // Base-layer queries.
    bool IsInTransition(int layer = 0) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The destination of the transition under way (invalid when none).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    // 0..1 through the crossfade under way (0 when none).
    float TransitionProgress(int layer = 0) const;

    // Back to the default state at time 0, every parameter at its default
    // and every animated node, parameter and property at the value it had
    // when the animator first bound (nodes are looked up again).
    void Rebind();
    // Jumps to a state at once (no crossfade), at a normalised time.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);

    // One step of `seconds` (before Speed()); the animation system calls
    // this each frame, tools and tests may call it directly.
    void Advance(float seconds);

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    int Parameter(int id, EAnimatorParameterType type, const char* operation) const;
    void EnsureBound();
    void RaiseEvents();

    AnimatorControllerPtr mController;
    AnimatorStateMachine mMachine;
    RuntimeOnly<AnimatorPose> mPose;
    float mSpeed = 1.0f;
    RuntimeOnly<std::vector<const AnimationEvent*>> mEvents;
    RuntimeOnly<std::vector<std::string>> mUnheard;
};

} // namespace Engine
