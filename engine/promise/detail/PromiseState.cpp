#include "engine/promise/detail/PromiseState.h"

#include "engine/core/Assert.h"
#include "engine/log/Log.h"
#include "engine/promise/UnhandledRejection.h"

#include <exception>
#include <utility>

namespace Engine::Detail
{
namespace
{

struct WorkItem
{
    std::shared_ptr<PromiseStateBase> source;
    std::unique_ptr<Continuation> continuation;
};

// The run loop that is active on this thread, if any: a stack whose back is
// the next continuation to run. Promises are main-thread objects; the
// thread_local only keeps a forked or helper thread from seeing another's loop.
thread_local std::vector<WorkItem>* tActiveLoop = nullptr;

void PushInOrder(std::vector<WorkItem>& loop, const std::shared_ptr<PromiseStateBase>& source,
                 std::vector<std::unique_ptr<Continuation>>& continuations)
{
    // Back of the stack runs first: push in reverse to keep subscription order.
    for (auto it = continuations.rbegin(); it != continuations.rend(); ++it)
        loop.push_back({source, std::move(*it)});
    continuations.clear();
}

void RunLoop(std::vector<WorkItem>& loop)
{
    std::vector<WorkItem>* outer = std::exchange(tActiveLoop, &loop);
    while (!loop.empty())
    {
        WorkItem item = std::move(loop.back());
        loop.pop_back();
        try
        {
            item.continuation->Run(*item.source);
        }
        catch (...)
        {
            // Continuations turn a step's exception into a rejection; reaching
            // here means an unhandled-rejection subscriber threw. Keep going:
            // the other chains must still run.
            Log::Forced(Log::ELevel::Error, fmt::format("A promise continuation threw: {}",
                                                        ErrorFromCurrentException().Message()));
        }
    }
    tActiveLoop = outer;
}

void Dispatch(const std::shared_ptr<PromiseStateBase>& state,
              std::vector<std::unique_ptr<Continuation>>& continuations, EOrigin origin)
{
    if (continuations.empty())
        return;
    if (origin == EOrigin::Chain && tActiveLoop != nullptr)
    {
        PushInOrder(*tActiveLoop, state, continuations);
        return;
    }
    std::vector<WorkItem> loop;
    PushInOrder(loop, state, continuations);
    RunLoop(loop);
}

std::string_view StatusText(EPromiseStatus status)
{
    return status == EPromiseStatus::Resolved ? "resolved" : "rejected";
}

// Releasing continuations: one of them may hold the last reference to the
// next state of a chain, whose destructor releases its own continuations.
// The first destructor on the stack drains them all in a loop.
thread_local bool tReleasing = false;
thread_local std::vector<std::unique_ptr<Continuation>> tReleaseQueue;

} // namespace

PromiseStateBase::~PromiseStateBase()
{
    if (continuations.empty())
        return;
    if (tReleasing)
    {
        for (auto& continuation : continuations)
            tReleaseQueue.push_back(std::move(continuation));
        return;
    }
    tReleasing = true;
    std::vector<std::unique_ptr<Continuation>> queue = std::move(continuations);
    while (!queue.empty())
    {
        std::unique_ptr<Continuation> next = std::move(queue.back());
        queue.pop_back();
        next.reset();
        for (auto& continuation : tReleaseQueue)
            queue.push_back(std::move(continuation));
        tReleaseQueue.clear();
    }
    tReleasing = false;
}

void Subscribe(const std::shared_ptr<PromiseStateBase>& state, std::unique_ptr<Continuation> continuation,
               EOrigin origin)
{
    if (state->status == EPromiseStatus::Pending)
    {
        state->continuations.push_back(std::move(continuation));
        return;
    }
    std::vector<std::unique_ptr<Continuation>> single;
    single.push_back(std::move(continuation));
    Dispatch(state, single, origin);
}

bool BeginResolve(PromiseStateBase& state)
{
    return VL_VERIFY(state.status == EPromiseStatus::Pending,
                     "Promise resolved after it was already {}: refused, the first outcome stays",
                     StatusText(state.status));
}

void FinishSettle(const std::shared_ptr<PromiseStateBase>& state, EOrigin origin)
{
    std::vector<std::unique_ptr<Continuation>> continuations = std::move(state->continuations);
    state->continuations.clear();
    Dispatch(state, continuations, origin);
}

void Reject(const std::shared_ptr<PromiseStateBase>& state, const PromiseError& error, EOrigin origin)
{
    if (!VL_VERIFY(state->status == EPromiseStatus::Pending,
                   "Promise rejected (\"{}\") after it was already {}: refused, the first outcome stays",
                   error.Message(), StatusText(state->status)))
        return;
    state->error.emplace(error);
    state->status = EPromiseStatus::Rejected;
    FinishSettle(state, origin);
}

PromiseError ErrorFromCurrentException()
{
    try
    {
        throw;
    }
    catch (const PromiseError& error)
    {
        return error;
    }
    catch (const std::exception& exception)
    {
        return PromiseError(exception.what());
    }
    catch (...)
    {
        return PromiseError("unknown exception");
    }
}

void ReportUnhandled(const std::string& sender, const PromiseError& error)
{
    UnhandledRejectionEvent& event = UnhandledRejection();
    if (event.SubscriberCount() == 0)
    {
        Log::Error("Unhandled promise exception from {0}:\r\n{1}", sender, error.Message());
        return;
    }
    event.Invoke(sender, error);
}

} // namespace Engine::Detail

namespace Engine
{

UnhandledRejectionEvent& UnhandledRejection()
{
    static UnhandledRejectionEvent event;
    return event;
}

} // namespace Engine

namespace Engine::Detail
{
namespace
{
class DoneStep final : public Continuation
{
public:
    explicit DoneStep(std::string sender) : mSender(std::move(sender)) {}

    void Run(PromiseStateBase& source) override
    {
        if (source.status == EPromiseStatus::Rejected)
            ReportUnhandled(mSender, *source.error);
    }

private:
    std::string mSender;
};
} // namespace

std::unique_ptr<Continuation> MakeDoneStep(std::string sender)
{
    return std::make_unique<DoneStep>(std::move(sender));
}

} // namespace Engine::Detail
