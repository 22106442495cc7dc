#pragma once

#include "engine/promise/Promise.h"

#include <functional>

namespace Engine
{
class Component;
}

// New promises that settle after a wait. The frame waits are routines hosted
// by `context`: if the context is destroyed (or its object deactivated) while
// waiting, the routine stops and the promise stays pending for good.
namespace DefaultNamespace::PromiseTools
{

// Resolves `frames` frames from now, in that frame's routine step (after the
// frame's updates). `frames` <= 0 resolves inside the call.
Engine::Promise<> WaitFrames(Engine::Component& context, int frames);
// Resolves in the next frame's routine step.
Engine::Promise<> WaitFrame(Engine::Component& context);
// `condition` is tested at once (true: resolved inside the call), then once
// per frame from the next frame on, in the routine step. A condition that
// throws rejects the promise with the exception's text.
Engine::Promise<> WaitUntil(Engine::Component& context, std::function<bool()> condition);
// Resolves `duration` seconds from now, of game time (follows the time scale,
// stands still at 0) when `scaledTime`, else of real time. Counted by the
// world of `context`, in the routine step. The context's activity does not
// matter (the wait may start on an inactive context, and one deactivated
// while the wait runs still resolves); only its destruction stops the wait.
// A duration <= 0 resolves in the next frame's routine step.
Engine::Promise<> Duration(Engine::Component& context, float duration, bool scaledTime);

} // namespace DefaultNamespace::PromiseTools
