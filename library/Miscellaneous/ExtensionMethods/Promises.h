#pragma once

#include "engine/promise/Promise.h"

#include <functional>

namespace Engine
{
class Component;
}

// Waits chained on a promise: each returns the extended chain, which
// resolves after `promise` has resolved and then the wait has passed (the
// wait is counted from the moment `promise` resolved). A rejection of
// `promise` travels on unchanged. The waits are those of
// DefaultNamespace::PromiseTools, hosted by `context`; if the context no
// longer exists when the wait should start, the chain stays pending.
namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Promises
{

// `duration` <= 0 returns `promise` itself: no wait is added.
Engine::Promise<> Duration(const Engine::Promise<>& promise, Engine::Component& context, float duration,
                           bool scaledTime);
Engine::Promise<> WaitUntil(const Engine::Promise<>& promise, Engine::Component& context,
                            std::function<bool()> condition);
Engine::Promise<> WaitFrame(const Engine::Promise<>& promise, Engine::Component& context);
Engine::Promise<> WaitFrames(const Engine::Promise<>& promise, Engine::Component& context, int frames);

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Promises
