#include "library/Miscellaneous/PromiseTools.h"

#include "engine/routine/Routine.h"
#include "engine/scene/World.h"

#include <exception>

namespace DefaultNamespace::PromiseTools
{
namespace
{

// Routines take their arguments by value: they outlive the call.
Engine::Routine ResolveAfterFrames(Engine::Promise<> promise, int frames)
{
    co_await Engine::WaitFrames(frames);
    promise.Resolve();
}

// Tests `condition`; a throw rejects `promise` with its text and counts as
// the end of the wait.
bool TestOrReject(const std::function<bool()>& condition, Engine::Promise<>& promise)
{
    try
    {
        return condition();
    }
    catch (const std::exception& error)
    {
        promise.Reject(error.what());
    }
    catch (...)
    {
        promise.Reject("the wait's condition threw");
    }
    return true;
}

Engine::Routine ResolveWhen(Engine::Promise<> promise, std::function<bool()> condition)
{
    // The caller has just tested it: the next test is next frame's.
    co_await Engine::WaitNextFrame();
    co_await Engine::WaitUntil([&] { return TestOrReject(condition, promise); });
    if (promise.IsPending())
        promise.Resolve();
}

Engine::Routine ResolveAfterSeconds(Engine::Promise<> promise, float seconds, bool scaledTime)
{
    co_await (scaledTime ? Engine::WaitSeconds(seconds) : Engine::WaitSecondsUnscaled(seconds));
    promise.Resolve();
}

} // namespace

Engine::Promise<> WaitFrames(Engine::Component& context, int frames)
{
    Engine::Promise<> promise;
    context.StartRoutine(ResolveAfterFrames(promise, frames));
    return promise;
}

Engine::Promise<> WaitFrame(Engine::Component& context)
{
    return WaitFrames(context, 1);
}

Engine::Promise<> WaitUntil(Engine::Component& context, std::function<bool()> condition)
{
    Engine::Promise<> promise;
    if (TestOrReject(condition, promise))
    {
        if (promise.IsPending())
            promise.Resolve();
        return promise;
    }
    context.StartRoutine(ResolveWhen(promise, std::move(condition)));
    return promise;
}

Engine::Promise<> Duration(Engine::Component& context, float duration, bool scaledTime)
{
    Engine::Promise<> promise;
    // A time wait stands for an interval of the tween library, which does not
    // care whether anything is active: a screen that switches its elements
    // off at the end of a hide still has its waits resolve. Only the host's
    // destruction stops it. On the scheduler directly: StartRoutine refuses
    // inactive hosts.
    context.GetWorld().Routines().StartIgnoringActivation(context.Id(),
                                                          ResolveAfterSeconds(promise, duration, scaledTime));
    return promise;
}

} // namespace DefaultNamespace::PromiseTools
