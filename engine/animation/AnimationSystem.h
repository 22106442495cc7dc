#pragma once

#include "engine/host/IAnimationSystem.h"
#include "engine/scene/Ref.h"

#include <cstddef>
#include <vector>

namespace Engine
{

class Animator;
class World;

// The animation stage of one World: advances every enabled animator on an
// active object once per frame (Runtime::SetAnimation). Animators find it
// through their World when they are enabled, so create it before loading
// content, or at any time: animators already enabled are picked up.
//
// Evaluated after the frame's routines and tweens and before LateUpdate,
// with the scaled delta the runtime gives it (the global time scale is in
// it; hit-stop slows every animator) or the real delta for animators set
// to unscaled time. Animators enabled during the stage (by an event
// receiver) start with the next frame.
class AnimationSystem final : public IAnimationSystem
{
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    static AnimationSystem* Of(const World& world);

    void Evaluate(float scaledSeconds, float unscaledSeconds) override;

    // Animator plumbing (OnEnable / OnDisable).
    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t AnimatorCount() const;

private:
    World& mWorld;
    std::vector<Ref<Animator>> mAnimators;
    std::vector<Ref<Animator>> mSnapshot;
};

} // namespace Engine
