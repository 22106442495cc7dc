#pragma once

#include "engine/promise/PromiseError.h"
#include "engine/promise/detail/PromiseSteps.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Engine
{

// A value (or, for Promise<> = Promise<void>, just a moment) that arrives
// later, or an error instead. A Promise is a handle to shared state: copies
// refer to the same promise, and a handle is never empty (a default-made
// Promise is a new pending one). Main thread only.
//
// Continuations run synchronously: when a promise settles, every step chained
// on it (and every step those release in turn) runs before Resolve/Reject
// returns; a step chained on an already settled promise runs before Then
// returns. Steps run in the order they were chained. A chain of any length
// settles without the stack growing per step. See README.md.
template <class T>
class Promise
{
    static_assert(!std::is_reference_v<T>, "a promise holds its value: use a value type or a handle");

    using Slot = Detail::ValueSlot<T>;
    using State = Detail::PromiseState<Slot>;

public:
    using ValueType = T;

    Promise() : mState(std::make_shared<State>()) {}
    // Copy only: a moved-from handle would be empty, and handles never are.
    Promise(const Promise&) = default;
    Promise& operator=(const Promise&) = default;
    ~Promise() = default;

    // Settling a promise a second time is a programming error: it is
    // reported and refused, and the first outcome stays.
    void Resolve() requires std::is_void_v<T>
    {
        Detail::Resolve(mState, Detail::Unit{}, Detail::EOrigin::Caller);
    }

    template <class U>
    requires(!std::is_void_v<T> && std::is_constructible_v<T, U&&>) void Resolve(U&& value)
    {
        Detail::Resolve(mState, T(std::forward<U>(value)), Detail::EOrigin::Caller);
    }

    void Reject(const PromiseError& error) { Detail::Reject(mState, error, Detail::EOrigin::Caller); }
    void Reject(const std::string& message) { Reject(PromiseError(message)); }

    bool IsPending() const { return mState->status == Detail::EPromiseStatus::Pending; }
    bool IsResolved() const { return mState->status == Detail::EPromiseStatus::Resolved; }
    bool IsRejected() const { return mState->status == Detail::EPromiseStatus::Rejected; }

    // Chains a step that runs when this promise resolves. The step takes the
    // value (const T&) or nothing, and returns nothing, a value, or another
    // promise, which the returned promise then follows (so Then(... return
    // Promise<U> ...) is a Promise<U>, not a promise of a promise). A
    // rejection skips the step and travels on; an exception thrown by the
    // step rejects the returned promise with its text.
    template <Detail::StepFor<T> F>
    auto Then(F step) const -> Detail::PromiseFor<Detail::StepResult<T, F>>
    {
        using Out = Detail::PromiseFor<Detail::StepResult<T, F>>;
        Out out;
        Detail::Subscribe(
            mState,
            std::make_unique<Detail::ThenStep<T, F, Detail::ValueSlot<typename Out::ValueType>>>(
                std::move(step), Detail::PromiseAccess::State(out)),
            Detail::EOrigin::Caller);
        return out;
    }

    // Chains an error handler, called with the PromiseError when this promise
    // is rejected. The returned promise continues in both cases:
    // - a handler returning nothing gives a Promise<> that resolves once this
    //   promise resolved or the handler ran (a typed value is dropped);
    // - a handler returning a T (or a Promise<T>) gives a Promise<T> that
    //   carries this promise's value, or the handler's replacement.
    // A handler that throws rejects the returned promise.
    template <class H>
    auto Catch(H handler) const -> Detail::CatchResult<T, H>
    {
        using Out = Detail::CatchResult<T, H>;
        Out out;
        Detail::Subscribe(
            mState,
            std::make_unique<Detail::CatchStep<T, H, Detail::ValueSlot<typename Out::ValueType>>>(
                std::move(handler), Detail::PromiseAccess::State(out)),
            Detail::EOrigin::Caller);
        return out;
    }

    // Finishes the chain: if this promise is (or becomes) rejected, the error
    // goes to the global UnhandledRejection() event with `sender`, once.
    void Done(std::string sender = "Promise") const
    {
        Detail::Subscribe(mState, Detail::MakeDoneStep(std::move(sender)), Detail::EOrigin::Caller);
    }

    // Same promise (the same shared state), not equal values.
    bool operator==(const Promise& other) const { return mState == other.mState; }

private:
    friend struct Detail::PromiseAccess;
    std::shared_ptr<State> mState;
};

// An already resolved promise.
inline Promise<> Resolved()
{
    Promise<> promise;
    promise.Resolve();
    return promise;
}

template <class T>
Promise<std::decay_t<T>> Resolved(T&& value)
{
    Promise<std::decay_t<T>> promise;
    promise.Resolve(std::forward<T>(value));
    return promise;
}

// An already rejected promise: Rejected("Screen " + name + " is still animating.").
template <class T = void>
Promise<T> Rejected(const PromiseError& error)
{
    Promise<T> promise;
    promise.Reject(error);
    return promise;
}

template <class T = void>
Promise<T> Rejected(const std::string& message)
{
    return Rejected<T>(PromiseError(message));
}

} // namespace Engine
