/*
 * Owns the suspended coroutines of all hosts and resumes each when its wait is over; it also runs
 * delayed calls. StepFrame handles the ordinary waits and then the due calls, while StepEndOfFrame
 * handles only the end-of-frame waits. Stopping or cancelling merely marks an entry, and Compact
 * frees marked ones once mStepping is back to zero. This keeps indices stable and running
 * coroutines alive while user code starts and stops routines from inside a step.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Engine
{

using Kind = RoutineWait::EKind;

RoutineScheduler::~RoutineScheduler()
{
    Clear();
}

void RoutineScheduler::Clear()
{
    // Start took the handles out of their Routine objects, so nobody else destroys these coroutine
    // frames.
    for (Entry& entry : mEntries)
        if (entry.handle)
            entry.handle.destroy();
    mEntries.clear();
    mPending.clear();
}

void RoutineScheduler::Stamp(Entry& entry)
{
    RoutineWait& wait = entry.handle.promise().wait;
    wait.sinceFrame = mTime.FrameCount();
    // The clock read here must be the one IsWaitOver compares with, or the elapsed time would mix
    // two clocks.
    wait.since = wait.kind == Kind::UnscaledSeconds ? mTime.UnscaledTime() : mTime.GameTime();
    entry.stampedPass = mPass;
}

void RoutineScheduler::Resume(Entry& entry)
{
    Routine::Handle handle = entry.handle;
    // Clears the old wait, releasing what its condition captured. A routine that then suspends
    // without recording a new one has kind None and resumes at the next StepFrame.
    handle.promise().wait = {};
    handle.resume();
    // The promise stores an escaped exception instead of letting it through resume(), so it is
    // rethrown here just to log its text. The routine ends, and the others carry on.
    if (handle.promise().error)
    {
        try
        {
            std::rethrow_exception(handle.promise().error);
        }
        catch (const std::exception& error)
        {
            Log::Forced(Log::ELevel::Error, fmt::format("Routine stopped by an exception: {}", error.what()));
        }
        catch (...)
        {
            Log::Forced(Log::ELevel::Error, "Routine stopped by an unknown exception");
        }
        entry.finished = true;
        return;
    }
    if (handle.done())
    {
        entry.finished = true;
        return;
    }
    Stamp(entry);
}

RoutineId RoutineScheduler::Start(ObjectId host, Routine routine)
{
    return Begin(host, std::move(routine), false);
}

RoutineId RoutineScheduler::StartIgnoringActivation(ObjectId host, Routine routine)
{
    return Begin(host, std::move(routine), true);
}

RoutineId RoutineScheduler::Begin(ObjectId host, Routine routine, bool ignoresActivation)
{
    Routine::Handle handle = routine.Release();
    // An empty or already released Routine starts nothing and yields an empty id.
    if (!handle)
        return {};
    const RoutineId id{++mNextId};
    // Stored before the first step, so that StopHost called from within that step can find it.
    mEntries.push_back({id, host, handle});
    mEntries.back().ignoresActivation = ignoresActivation;
    // The first step may start or stop routines (this one too), so work on a
    // copy and find the entry again by id afterwards.
    Entry entry = mEntries.back();
    ++mStepping;
    Resume(entry);
    --mStepping;
    bool finished = entry.finished;
    // The local copy has the new stamp, the stored entry may have been marked as stopped; both
    // must survive, so the flags are merged before the copy is written back.
    for (Entry& stored : mEntries)
    {
        if (stored.id == id)
        {
            finished = finished || stored.finished;
            stored = entry;
            stored.finished = finished;
            break;
        }
    }
    Compact();
    // A routine that ended within its first step has nothing left to stop, so the caller gets an
    // empty id.
    return finished ? RoutineId{} : id;
}

void RoutineScheduler::Stop(RoutineId id)
{
    for (Entry& entry : mEntries)
        if (entry.id == id)
            entry.finished = true;
    // During a step the routine may be the one executing, and destroying a coroutine that is not
    // suspended is undefined behaviour. The outermost step compacts later.
    if (mStepping == 0)
        Compact();
}

// Ends everything the host has: routines that ignore activation and delayed calls too, unlike
// StopHostRoutines.
void RoutineScheduler::StopHost(ObjectId host)
{
    for (Entry& entry : mEntries)
        if (entry.host == host)
            entry.finished = true;
    for (Pending& pending : mPending)
        if (pending.host == host)
            pending.cancelled = true;
    if (mStepping == 0)
        Compact();
}

// Spares routines started with StartIgnoringActivation and leaves delayed calls pending.
void RoutineScheduler::StopHostRoutines(ObjectId host)
{
    for (Entry& entry : mEntries)
        if (entry.host == host && !entry.ignoresActivation)
            entry.finished = true;
    if (mStepping == 0)
        Compact();
}

// Marked entries may linger until Compact, so the flag has to be checked as well as the id.
bool RoutineScheduler::IsRunning(RoutineId id) const
{
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [id](const Entry& entry) { return entry.id == id && !entry.finished; });
}

std::size_t RoutineScheduler::RunningCount() const
{
    return static_cast<std::size_t>(
        std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& entry) { return !entry.finished; }));
}

bool RoutineScheduler::IsWaitOver(const Entry& entry, bool endOfFrame) const
{
    const RoutineWait& wait = entry.handle.promise().wait;
    // The two kinds of step never overlap: this one resumes end-of-frame waits alone, and the
    // switch below answers false for them.
    if (endOfFrame)
        return wait.kind == Kind::EndOfFrame;
    switch (wait.kind)
    {
    case Kind::None:
        return true;
    case Kind::Frames:
        // WaitFrames(3) begun in frame 10 is over in frame 13, as 13 - 10 >= 3.
        return mTime.FrameCount() - wait.sinceFrame >= wait.frames;
    case Kind::Until:
        return wait.condition();
    case Kind::ScaledSeconds:
        return mTime.GameTime() - wait.since >= wait.seconds;
    case Kind::UnscaledSeconds:
        return mTime.UnscaledTime() - wait.since >= wait.seconds;
    case Kind::EndOfFrame:
        return false;
    }
    return false;
}

void RoutineScheduler::Step(bool endOfFrame)
{
    ++mPass;
    ++mStepping;
    // Entries added during the step are not visited (they were just started
    // or just suspended); index access survives the vector growing.
    const std::size_t count = mEntries.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (mEntries[i].finished || mEntries[i].stampedPass == mPass)
            continue;
        // A host destroyed this frame gets no more steps; the flush stops it.
        const Object* host = Object::Resolve(mEntries[i].host);
        if (!host || host->IsDestroyPending())
            continue;
        // Conditions and routine steps can start routines and make the vector reallocate, so no
        // reference into it may be held across them.
        Entry entry = mEntries[i];
        bool over = false;
        try
        {
            over = IsWaitOver(entry, endOfFrame);
        }
        catch (const std::exception& error)
        {
            Log::Forced(Log::ELevel::Error, fmt::format("Routine wait condition threw: {}", error.what()));
            // A failing condition ends its routine; otherwise it would throw again every frame.
            mEntries[i].finished = true;
            continue;
        }
        if (!over)
            continue;
        Resume(entry);
        // A step may have stopped this routine (or its host) meanwhile.
        if (mEntries[i].finished)
            entry.finished = true;
        mEntries[i] = entry;
    }
    --mStepping;
    Compact();
}

void RoutineScheduler::StepFrame()
{
    Step(false);

    // Delayed calls due by now, in the order they were scheduled.
    ++mStepping;
    // The count is fixed first, so a call scheduled by another delayed call waits for the next
    // StepFrame even with no delay.
    const std::size_t count = mPending.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (mPending[i].cancelled || mTime.GameTime() < mPending[i].due)
            continue;
        const Object* host = Object::Resolve(mPending[i].host);
        if (!host)
        {
            mPending[i].cancelled = true;
            continue;
        }
        if (host->IsDestroyPending())
            continue;
        // Moved out and marked before it runs: the call may schedule more and reallocate the
        // vector, and it is removed even if it throws.
        std::function<void()> call = std::move(mPending[i].call);
        mPending[i].cancelled = true;
        try
        {
            call();
        }
        catch (const std::exception& error)
        {
            Log::Forced(Log::ELevel::Error, fmt::format("Delayed call threw: {}", error.what()));
        }
    }
    --mStepping;
    Compact();
}

void RoutineScheduler::StepEndOfFrame()
{
    Step(true);
}

void RoutineScheduler::Compact()
{
    // Reached from nested starts and cancels as well, where the outer loop still relies on its
    // indices.
    if (mStepping > 0)
        return;
    for (Entry& entry : mEntries)
    {
        if (entry.finished && entry.handle)
        {
            entry.handle.destroy();
            entry.handle = {};
        }
    }
    // Finished entries are recognised by the handle cleared above.
    std::erase_if(mEntries, [](const Entry& entry) { return !entry.handle; });
    std::erase_if(mPending, [](const Pending& pending) { return pending.cancelled; });
}

void RoutineScheduler::Invoke(ObjectId host, std::string name, float delaySeconds, std::function<void()> call)
{
    // Due times use game time: a delay of 0.5 scheduled at 10.0 runs in the first StepFrame at
    // 10.5 or later.
    mPending.push_back({host, std::move(name), mTime.GameTime() + delaySeconds, std::move(call)});
}

// Names need not be unique, and every matching call of the host is cancelled.
void RoutineScheduler::CancelInvoke(ObjectId host, std::string_view name)
{
    for (Pending& pending : mPending)
        if (pending.host == host && pending.name == name)
            pending.cancelled = true;
    Compact();
}

void RoutineScheduler::CancelAllInvokes(ObjectId host)
{
    for (Pending& pending : mPending)
        if (pending.host == host)
            pending.cancelled = true;
    Compact();
}

// A delayed call no longer counts while it runs, because it is marked before being called.
bool RoutineScheduler::IsInvoking(ObjectId host, std::string_view name) const
{
    return std::any_of(mPending.begin(), mPending.end(),
                       [&](const Pending& pending)
                       { return !pending.cancelled && pending.host == host && pending.name == name; });
}

} // namespace Engine
