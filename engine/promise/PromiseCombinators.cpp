#include "engine/promise/PromiseCombinators.h"

namespace Engine
{
namespace
{

struct SequenceShared
{
    std::vector<PromiseFactory> factories;
    std::size_t next = 0;
    std::shared_ptr<Detail::PromiseState<Detail::Unit>> out;
};

void Advance(const std::shared_ptr<SequenceShared>& shared);

class SequenceStep final : public Detail::Continuation
{
public:
    explicit SequenceStep(std::shared_ptr<SequenceShared> shared) : mShared(std::move(shared)) {}

    void Run(Detail::PromiseStateBase& source) override
    {
        if (source.status == Detail::EPromiseStatus::Rejected)
            Detail::Reject(mShared->out, *source.error, Detail::EOrigin::Chain);
        else
            Advance(mShared);
    }

private:
    std::shared_ptr<SequenceShared> mShared;
};

// Calls the next factory and waits for its promise. Waiting goes through the
// run loop (EOrigin::Chain), so a long list of factories that return settled
// promises is walked iteratively.
void Advance(const std::shared_ptr<SequenceShared>& shared)
{
    if (shared->next == shared->factories.size())
    {
        Detail::Resolve(shared->out, Detail::Unit{}, Detail::EOrigin::Chain);
        return;
    }
    PromiseFactory factory = std::move(shared->factories[shared->next++]);
    std::optional<Promise<>> step;
    try
    {
        step.emplace(factory());
    }
    catch (...)
    {
        Detail::Reject(shared->out, Detail::ErrorFromCurrentException(), Detail::EOrigin::Chain);
        return;
    }
    Detail::Subscribe(Detail::PromiseAccess::State(*step), std::make_unique<SequenceStep>(shared),
                      Detail::EOrigin::Chain);
}

} // namespace

Promise<> All(const std::vector<Promise<>>& promises)
{
    Promise<> result;
    if (promises.empty())
    {
        result.Resolve();
        return result;
    }
    auto shared = std::make_shared<Detail::AllShared<Detail::Unit>>();
    shared->remaining = promises.size();
    shared->out = Detail::PromiseAccess::State(result);
    for (const Promise<>& promise : promises)
        Detail::SubscribeAll(shared, Detail::PromiseAccess::State(promise),
                             [](Detail::Unit&, Detail::Unit) {});
    return result;
}

Promise<> Sequence(std::vector<PromiseFactory> factories)
{
    Promise<> result;
    auto shared = std::make_shared<SequenceShared>();
    shared->factories = std::move(factories);
    shared->out = Detail::PromiseAccess::State(result);
    // Start from a settled promise as a caller would: the steps that can run
    // now run in a loop of their own and finish before this returns.
    Detail::Subscribe(Detail::PromiseAccess::State(Resolved()), std::make_unique<SequenceStep>(shared),
                      Detail::EOrigin::Caller);
    return result;
}

} // namespace Engine
