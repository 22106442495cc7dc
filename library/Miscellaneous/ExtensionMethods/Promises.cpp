/*
 * Adds waits to the end of an existing promise. Each public function packs its parameters into a
 * small start function and hands it to ThenWait, which runs it only once the promise has resolved.
 * The start function then calls the PromiseTools wait, and the chain settles with the promise that
 * call returns.
 */
#include "library/Miscellaneous/ExtensionMethods/Promises.h"

#include "library/Miscellaneous/PromiseTools.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Promises
{
namespace
{

// The context is kept as a handle: the wait starts frames later, when it may
// be gone. Then the chain stays pending, as the routine would have.
template <class Start>
Engine::Promise<> ThenWait(const Engine::Promise<>& promise, Engine::Component& context, Start start)
{
    return promise.Then(
        [context = Engine::Ref<Engine::Component>(context), start = std::move(start)]() mutable
        {
            Engine::Component* host = context.Get();
            // A host already marked for destruction counts as gone. The fresh promise returned
            // here has nobody to resolve it, which is what keeps the chain pending.
            if (host == nullptr || host->IsDestroyPending())
                return Engine::Promise<>();
            return start(*host);
        });
}

} // namespace

Engine::Promise<> Duration(const Engine::Promise<>& promise, Engine::Component& context, float duration,
                           bool scaledTime)
{
    // Passing 0 on would cost a frame, since PromiseTools::Duration resolves such a wait in the
    // next frame's routine step.
    if (duration <= 0.0f)
        return promise;
    return ThenWait(promise, context,
                    [duration, scaledTime](Engine::Component& host)
                    { return DefaultNamespace::PromiseTools::Duration(host, duration, scaledTime); });
}

Engine::Promise<> WaitUntil(const Engine::Promise<>& promise, Engine::Component& context,
                            std::function<bool()> condition)
{
    // The first test happens when the promise resolves, not at this call, so whatever the
    // condition refers to must live until then.
    return ThenWait(promise, context,
                    [condition = std::move(condition)](Engine::Component& host)
                    { return DefaultNamespace::PromiseTools::WaitUntil(host, condition); });
}

Engine::Promise<> WaitFrame(const Engine::Promise<>& promise, Engine::Component& context)
{
    return WaitFrames(promise, context, 1);
}

Engine::Promise<> WaitFrames(const Engine::Promise<>& promise, Engine::Component& context, int frames)
{
    return ThenWait(promise, context,
                    [frames](Engine::Component& host)
                    { return DefaultNamespace::PromiseTools::WaitFrames(host, frames); });
}

} // namespace LibraryOrlix::Miscellaneous::ExtensionMethods::Promises
