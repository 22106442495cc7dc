#pragma once

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scenes/LoadError.h"

#include <string>

namespace Engine
{

// A scene load in flight. Progress runs 0 → 0.9 while the file is read and
// its objects are built; it then waits at 0.9 while activation is held back
// (AllowActivation(false)); activation builds the scene's context, injects
// every component and wakes them, and sets progress to 1. A failed load is
// done, with Failed() true and its errors kept.
class SceneLoad final : public AsyncOperation
{
public:
    bool IsDone() const override { return mDone; }
    float Progress() const override { return mProgress; }
    bool Failed() const { return mFailed; }
    const LoadErrors& Errors() const { return mErrors; }
    SceneId Scene() const { return mScene; }
    const std::string& Name() const { return mName; }

    void AllowActivation(bool allow) { mAllowActivation = allow; }
    bool IsActivationAllowed() const { return mAllowActivation; }

    // Raised once when done (successfully or not).
    Event<SceneLoad&> Completed;

private:
    friend class SceneManager;

    std::string mName;
    std::string mResource;
    SceneId mScene = 0;
    float mProgress = 0.0f;
    bool mAllowActivation = true;
    bool mDone = false;
    bool mFailed = false;
    LoadErrors mErrors;
};

// A scene unload in flight: done at the first frame boundary after the
// destruction flush that took the scene's objects and context.
class SceneUnload final : public AsyncOperation
{
public:
    bool IsDone() const override { return mDone; }
    float Progress() const override { return mDone ? 1.0f : 0.0f; }
    Event<SceneUnload&> Completed;

private:
    friend class SceneManager;
    SceneId mScene = 0;
    bool mObjectsGone = false;
    bool mDone = false;
};

} // namespace Engine
