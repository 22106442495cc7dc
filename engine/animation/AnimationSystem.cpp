/*
 * Advances the animators of one world, once per Evaluate call. Animators enter and leave the list
 * through Add and Remove, and those already enabled are collected on construction. Evaluate walks
 * a copy of the list, because event receivers may change the original while it runs.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/scene/PerWorld.h"

#include "engine/animation/Animator.h"
#include "engine/core/Assert.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

namespace Engine
{

AnimationSystem::AnimationSystem(World& world) : mWorld(world)
{
    // Makes the system findable through Of until the destructor detaches it.
    PerWorld<AnimationSystem>::Attach(world, *this, "AnimationSystem");
    for (Animator* animator : world.FindObjectsOfType<Animator>())
        if (animator->IsActiveAndEnabled())
            Add(*animator);
}

AnimationSystem::~AnimationSystem()
{
    PerWorld<AnimationSystem>::Detach(mWorld, *this);
}

AnimationSystem* AnimationSystem::Of(const World& world)
{
    return PerWorld<AnimationSystem>::Of(world);
}

void AnimationSystem::Add(Animator& animator)
{
    const Ref<Animator> ref(animator);
    // A second entry would advance the animator twice per frame.
    if (std::find(mAnimators.begin(), mAnimators.end(), ref) == mAnimators.end())
        mAnimators.push_back(ref);
}

void AnimationSystem::Remove(Animator& animator)
{
    const Ref<Animator> ref(animator);
    // Touches only the live list, so a removal during Evaluate does not disturb its loop over the
    // snapshot.
    mAnimators.erase(std::remove(mAnimators.begin(), mAnimators.end(), ref), mAnimators.end());
}

std::size_t AnimationSystem::AnimatorCount() const
{
    // Handles of destroyed animators can stay listed until the next Evaluate, so only valid ones
    // count.
    return static_cast<std::size_t>(std::count_if(mAnimators.begin(), mAnimators.end(),
                                                  [](const Ref<Animator>& a) { return a.IsValid(); }));
}

void AnimationSystem::Evaluate(float scaledSeconds, float unscaledSeconds)
{
    // A stable snapshot: receivers may enable, disable or destroy animators.
    mSnapshot = mAnimators;
    for (const Ref<Animator>& ref : mSnapshot)
    {
        // Checked right before use: an animator handled earlier in this loop may have destroyed or
        // disabled this one since the snapshot.
        Animator* animator = ref.Get();
        if (!animator || animator->IsDestroyPending() || !animator->IsActiveAndEnabled())
            continue;
        // One failing animator (a receiver that threw) must not stop the rest.
        try
        {
            animator->Advance(animator->unscaledTime ? unscaledSeconds : scaledSeconds);
        }
        catch (const std::exception& error)
        {
            Log::Error("[Animator] {} failed this frame: {}", animator->Owner().Description(), error.what());
        }
    }
    // Handles of destroyed animators (their OnDisable ran without a system
    // in some shutdown orders) are dropped here.
    mAnimators.erase(std::remove_if(mAnimators.begin(), mAnimators.end(),
                                    [](const Ref<Animator>& a) { return !a.IsValid(); }),
                     mAnimators.end());
}

} // namespace Engine
