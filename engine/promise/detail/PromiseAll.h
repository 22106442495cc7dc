/*
 * Combines several typed promises into one that carries all their values. Both entry points make
 * an inner promise of optional slots, chain the unwrapping step on it, and subscribe one step per
 * input. Those steps share the slots, a countdown and the inner promise's state; the last value to
 * arrive resolves the inner promise, and the first rejection rejects it and passes through the
 * unwrapping step to the caller's promise.
 */
#pragma once

#include "engine/promise/Promise.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The typed forms of All. Not for game code.
namespace Engine::Detail
{

// Each value lands in its own slot; the result resolves when the last one has
// arrived. After a rejection the result is settled and later outcomes drop.
template <class Values>
struct AllShared
{
    Values values;
    // Inputs that have not delivered a value yet. It must be set before the first subscription,
    // because a settled input runs its step at once and would otherwise decrement zero.
    std::size_t remaining = 0;
    std::shared_ptr<PromiseState<Values>> out;
};

template <class Values, class V, class Store>
class AllStep final : public Continuation
{
public:
    AllStep(std::shared_ptr<AllShared<Values>> shared, Store store)
        : mShared(std::move(shared)), mStore(std::move(store))
    {
    }

    void Run(PromiseStateBase& base) override
    {
        // The cast holds because SubscribeAll deduces V from the very state it subscribes the step
        // to.
        auto& source = static_cast<PromiseState<V>&>(base);
        AllShared<Values>& shared = *mShared;
        // After a rejection the other inputs still run their steps; leaving here keeps them from
        // settling the result a second time, which would be reported as an error.
        if (shared.out->status != EPromiseStatus::Pending)
            return;
        if (source.status == EPromiseStatus::Rejected)
        {
            Reject(shared.out, *source.error, EOrigin::Chain);
            return;
        }
        mStore(shared.values, *source.value);
        // With three inputs arriving in the order 2, 0, 1 the count goes 3, 2, 1, 0 and the third
        // arrival resolves. No step is left to touch the slots by then, so they can be moved out.
        if (--shared.remaining == 0)
            Resolve(shared.out, std::move(shared.values), EOrigin::Chain);
    }

private:
    std::shared_ptr<AllShared<Values>> mShared;
    Store mStore;
};

// Each call adds one step and so accounts for one unit of the countdown, even if the same promise
// is passed twice.
template <class Values, class V, class Store>
void SubscribeAll(const std::shared_ptr<AllShared<Values>>& shared,
                  const std::shared_ptr<PromiseState<V>>& state, Store store)
{
    Subscribe(state, std::make_unique<AllStep<Values, V, Store>>(shared, std::move(store)), EOrigin::Caller);
}

template <class T>
Promise<std::vector<T>> AllOf(const std::vector<Promise<T>>& promises)
{
    Promise<std::vector<T>> result;
    if (promises.empty())
    {
        result.Resolve(std::vector<T>{});
        return result;
    }
    // Slots are filled out of order, so they start as empty optionals and
    // are unwrapped when the last one arrives.
    using Slots = std::vector<std::optional<T>>;
    Promise<Slots> slots;
    auto shared = std::make_shared<AllShared<Slots>>();
    shared->values.resize(promises.size());
    shared->remaining = promises.size();
    shared->out = PromiseAccess::State(slots);
    // Dereferencing each slot is valid because this step is skipped on rejection and otherwise
    // runs only after every slot was filled.
    Promise<std::vector<T>> unwrapped = slots.Then(
        [](const Slots& filled)
        {
            std::vector<T> values;
            values.reserve(filled.size());
            for (const std::optional<T>& value : filled)
                values.push_back(*value);
            return values;
        });
    // The index is captured by value, so each step keeps its own position however late it runs.
    for (std::size_t i = 0; i < promises.size(); ++i)
        SubscribeAll(shared, PromiseAccess::State(promises[i]),
                     [i](Slots& values, const T& value) { values[i].emplace(value); });
    return unwrapped;
}

template <class A, class B>
Promise<std::pair<A, B>> AllOfPair(const Promise<A>& first, const Promise<B>& second)
{
    using Slots = std::pair<std::optional<A>, std::optional<B>>;
    Promise<Slots> slots;
    auto shared = std::make_shared<AllShared<Slots>>();
    // One for each of the two subscriptions below.
    shared->remaining = 2;
    shared->out = PromiseAccess::State(slots);
    Promise<std::pair<A, B>> unwrapped =
        slots.Then([](const Slots& filled) { return std::pair<A, B>(*filled.first, *filled.second); });
    SubscribeAll(shared, PromiseAccess::State(first),
                 [](Slots& values, const A& value) { values.first.emplace(value); });
    SubscribeAll(shared, PromiseAccess::State(second),
                 [](Slots& values, const B& value) { values.second.emplace(value); });
    return unwrapped;
}

} // namespace Engine::Detail
