#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Time;

struct RoutineId
{
    std::uint64_t value = 0;
    bool IsNone() const { return value == 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

// Runs the routines and the named delayed calls of one world. Each entry is
// hosted by a component: when the host is destroyed (or, for routines, its
// object is deactivated) the entry is dropped and a waiting routine's frame
// is destroyed without resuming, so a promise it was going to settle stays
// pending.
class RoutineScheduler
{
public:
    explicit RoutineScheduler(const Time& time) : mTime(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step now, inside this call.
    RoutineId Start(ObjectId host, Routine routine);
    // Same, for a routine that only the host's destruction stops: it runs on
    // while the host's object is inactive (time waits of flows whose screen
    // switches itself off while they still count).
    RoutineId StartIgnoringActivation(ObjectId host, Routine routine);
    void Stop(RoutineId id);
    // Routines only (deactivation); delayed calls of the host keep running.
    void StopHostRoutines(ObjectId host);
    // Routines and delayed calls (destruction).
    void StopHost(ObjectId host);
    bool IsRunning(RoutineId id) const;
    std::size_t RunningCount() const;

    // The frame's routine step: frame-count, condition and time waits.
    void StepFrame();
    // After late updates: end-of-frame waits.
    void StepEndOfFrame();

    // Calls `call` once, `delaySeconds` of game time from now. Several
    // pending calls of one name on one host are allowed.
    void Invoke(ObjectId host, std::string name, float delaySeconds, std::function<void()> call);
    // Cancels every pending call of that name on that host.
    void CancelInvoke(ObjectId host, std::string_view name);
    void CancelAllInvokes(ObjectId host);
    bool IsInvoking(ObjectId host, std::string_view name) const;

    void Clear();

private:
    struct Entry
    {
        RoutineId id;
        ObjectId host;
        Routine::Handle handle;
        std::uint64_t stampedPass = 0;
        bool finished = false;
        bool ignoresActivation = false;
    };
    struct Pending
    {
        ObjectId host;
        std::string name;
        double due;
        std::function<void()> call;
        bool cancelled = false;
    };

    RoutineId Begin(ObjectId host, Routine routine, bool ignoresActivation);
    void Resume(Entry& entry);
    bool IsWaitOver(const Entry& entry, bool endOfFrame) const;
    void Stamp(Entry& entry);
    void Compact();
    void Step(bool endOfFrame);

    const Time& mTime;
    std::vector<Entry> mEntries;
    std::vector<Pending> mPending;
    std::uint64_t mNextId = 0;
    std::uint64_t mPass = 0;
    int mStepping = 0;
};

} // namespace Engine
