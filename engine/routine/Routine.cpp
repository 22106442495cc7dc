/*
 * Builds the awaiters that routines pass to co_await. Each one describes its wait and may be
 * marked ready, in which case the coroutine carries on without suspending. Start readings are not
 * set here, because the scheduler stamps them after the suspension.
 */
#include "engine/routine/Routine.h"

namespace Engine
{

using Kind = RoutineWait::EKind;

Detail::WaitAwaiter WaitNextFrame()
{
    return WaitFrames(1);
}

Detail::WaitAwaiter WaitFrames(int frames)
{
    Detail::WaitAwaiter awaiter;
    awaiter.ready = frames <= 0;
    awaiter.wait.kind = Kind::Frames;
    awaiter.wait.frames = frames > 0 ? static_cast<std::uint64_t>(frames) : 0;
    return awaiter;
}

Detail::WaitAwaiter WaitUntil(std::function<bool()> condition)
{
    Detail::WaitAwaiter awaiter;
    // Must run before the move below empties the local function. The test happens when the awaiter
    // is created, so an exception from it reaches the caller directly.
    awaiter.ready = condition();
    awaiter.wait.kind = Kind::Until;
    awaiter.wait.condition = std::move(condition);
    return awaiter;
}

Detail::WaitAwaiter WaitWhile(std::function<bool()> condition)
{
    return WaitUntil([condition = std::move(condition)] { return !condition(); });
}

// Never marked ready: even a duration of 0 suspends and resumes at a later routine step.
Detail::WaitAwaiter WaitSeconds(float seconds)
{
    Detail::WaitAwaiter awaiter;
    awaiter.wait.kind = Kind::ScaledSeconds;
    awaiter.wait.seconds = seconds;
    return awaiter;
}

Detail::WaitAwaiter WaitSecondsUnscaled(float seconds)
{
    Detail::WaitAwaiter awaiter;
    awaiter.wait.kind = Kind::UnscaledSeconds;
    awaiter.wait.seconds = seconds;
    return awaiter;
}

Detail::WaitAwaiter WaitEndOfFrame()
{
    Detail::WaitAwaiter awaiter;
    awaiter.wait.kind = Kind::EndOfFrame;
    return awaiter;
}

Detail::WaitAwaiter WaitFor(std::shared_ptr<const AsyncOperation> operation)
{
    // The lambda shares ownership, so the operation outlives the wait even if its starter lets go.
    // It must not be null, as it is polled at once.
    return WaitUntil([operation = std::move(operation)] { return operation->IsDone(); });
}

} // namespace Engine
