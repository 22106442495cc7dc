/*
 * Continuations that carry a settled promise state into the next one. ThenStep copies a rejection
 * onward and runs its callable on success; CatchStep copies a success onward and runs its handler
 * on rejection. Both pass the call to SettleFrom, which settles the output from whatever comes
 * back or is thrown, and FollowStep relays a returned promise once that one settles. The traits
 * decide at compile time how a callable is invoked and which promise type the chain continues
 * with, so the two must agree.
 */
#pragma once

#include "engine/promise/PromiseFwd.h"
#include "engine/promise/detail/PromiseState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// The typed continuations behind Then and Catch. Not for game code.
namespace Engine::Detail
{

// Void has no object to store, so its state holds a Unit and the steps can treat both cases alike.
template <class T>
using ValueSlot = std::conditional_t<std::is_void_v<T>, Unit, T>;

template <class R>
inline constexpr bool cIsPromise = false;
template <class U>
inline constexpr bool cIsPromise<Promise<U>> = true;

struct PromiseAccess
{
    // The reference is to the promise's own pointer; copy it if it must outlive that promise.
    template <class T>
    static const std::shared_ptr<PromiseState<ValueSlot<T>>>& State(const Promise<T>& promise)
    {
        return promise.mState;
    }
};

// A step after a Promise<T> takes the value (const T&) when it can, else nothing.
template <class T, class F>
struct StepTakesValue : std::is_invocable<F&, const T&>
{
};
// Void needs its own case because const void& is ill-formed and would stop compilation.
template <class F>
struct StepTakesValue<void, F> : std::false_type
{
};
template <class T, class F>
inline constexpr bool cStepTakesValue = StepTakesValue<T, F>::value;

// A callable that works both with and without the value counts as taking it.
template <class F, class T>
concept StepFor = cStepTakesValue<T, F> || std::is_invocable_v<F&>;

// Chosen by the defaulted bool, so only the call form the step supports is ever named.
template <class T, class F, bool = cStepTakesValue<T, F>>
struct StepResultOf
{
    using Type = std::invoke_result_t<F&>;
};
template <class T, class F>
struct StepResultOf<T, F, true>
{
    using Type = std::invoke_result_t<F&, const T&>;
};
// Decayed, so a step returning const std::string& leads to Promise<std::string>.
template <class T, class F>
using StepResult = std::decay_t<typename StepResultOf<T, F>::Type>;

// The promise a step's result turns into: nothing → Promise<>, a value U →
// Promise<U>, a Promise<U> → itself (followed, not nested).
template <class R>
struct PromiseForImpl
{
    using Type = Promise<R>;
};
template <class U>
struct PromiseForImpl<Promise<U>>
{
    using Type = Promise<U>;
};
template <class R>
using PromiseFor = typename PromiseForImpl<R>::Type;

template <class T, class H>
using HandlerResult = std::decay_t<std::invoke_result_t<H&, const PromiseError&>>;

template <class T, class H>
struct CatchResultImpl
{
    using R = HandlerResult<T, H>;
    // For a Promise<void>, a handler returning int fails here, since there is no value to replace.
    static_assert(
        std::is_void_v<R> || std::is_same_v<R, Promise<T>> ||
            (!std::is_void_v<T> && std::is_convertible_v<R, T>),
        "a Catch handler returns nothing, a replacement value of the promise's type, or a promise of it");
    using Type = std::conditional_t<std::is_void_v<R>, Promise<void>, Promise<T>>;
};
template <class T, class H>
using CatchResult = typename CatchResultImpl<T, H>::Type;

// Settles `out` like `source` once `source` settles.
template <class V>
class FollowStep final : public Continuation
{
public:
    explicit FollowStep(std::shared_ptr<PromiseState<V>> out) : mOut(std::move(out)) {}

    void Run(PromiseStateBase& base) override
    {
        // Valid only because the step is subscribed to a state of this same V.
        auto& source = static_cast<PromiseState<V>&>(base);
        // Whatever is not Rejected is read as resolved, so this must run only after the source has
        // settled.
        if (source.status == EPromiseStatus::Rejected)
            Reject(mOut, *source.error, EOrigin::Chain);
        else
            Resolve(mOut, V(*source.value), EOrigin::Chain);
    }

private:
    std::shared_ptr<PromiseState<V>> mOut;
};

// Runs a step and settles `out` with what it produced: nothing, a value, a
// promise to follow, or (when it throws) the exception's text.
template <class OutV, class Produce>
void SettleFrom(const std::shared_ptr<PromiseState<OutV>>& out, Produce&& produce)
{
    using R = std::decay_t<std::invoke_result_t<Produce&>>;
    // In each branch only the step runs inside the try. Settling comes after it, so an exception
    // from Resolve is not mistaken for the step's own and does not settle out a second time.
    if constexpr (std::is_void_v<R>)
    {
        try
        {
            produce();
        }
        catch (...)
        {
            Reject(out, ErrorFromCurrentException(), EOrigin::Chain);
            return;
        }
        Resolve(out, Unit{}, EOrigin::Chain);
    }
    else if constexpr (cIsPromise<R>)
    {
        // The optional lets the promise be built inside the try and used after it.
        std::optional<R> inner;
        try
        {
            inner.emplace(produce());
        }
        catch (...)
        {
            Reject(out, ErrorFromCurrentException(), EOrigin::Chain);
            return;
        }
        // Following itself, the promise could never settle, and its state
        // would own the continuation that owns it.
        if (PromiseAccess::State(*inner) == out)
        {
            Reject(out, PromiseError("chaining cycle: a step returned the promise it settles"),
                   EOrigin::Chain);
            return;
        }
        Subscribe(PromiseAccess::State(*inner), std::make_unique<FollowStep<OutV>>(out), EOrigin::Chain);
    }
    else
    {
        std::optional<OutV> value;
        try
        {
            // Conversion to OutV happens here too, so a conversion that throws also rejects out.
            value.emplace(produce());
        }
        catch (...)
        {
            Reject(out, ErrorFromCurrentException(), EOrigin::Chain);
            return;
        }
        Resolve(out, std::move(*value), EOrigin::Chain);
    }
}

template <class T, class F, class OutV>
class ThenStep final : public Continuation
{
public:
    ThenStep(F step, std::shared_ptr<PromiseState<OutV>> out) : mStep(std::move(step)), mOut(std::move(out))
    {
    }

    void Run(PromiseStateBase& base) override
    {
        const auto& source = static_cast<PromiseState<ValueSlot<T>>&>(base);
        if (source.status == EPromiseStatus::Rejected)
        {
            Reject(mOut, *source.error, EOrigin::Chain);
            return;
        }
        // The lambda captures by reference, which is fine because SettleFrom calls it before
        // returning. decltype(auto) keeps a reference result from being copied on the way out.
        SettleFrom(mOut,
                   [&]() -> decltype(auto)
                   {
                       // Must be the same test as StepResultOf, or the call would not match the
                       // result type computed for it.
                       if constexpr (cStepTakesValue<T, F>)
                           return std::invoke(mStep, *source.value);
                       else
                           return std::invoke(mStep);
                   });
    }

private:
    F mStep;
    std::shared_ptr<PromiseState<OutV>> mOut;
};

template <class T, class H, class OutV>
class CatchStep final : public Continuation
{
public:
    CatchStep(H handler, std::shared_ptr<PromiseState<OutV>> out)
        : mHandler(std::move(handler)), mOut(std::move(out))
    {
    }

    void Run(PromiseStateBase& base) override
    {
        const auto& source = static_cast<PromiseState<ValueSlot<T>>&>(base);
        if (source.status == EPromiseStatus::Resolved)
        {
            // The types differ when the handler returns nothing on a promise with a value: the
            // result is Promise<void>, so the value is dropped.
            if constexpr (std::is_same_v<OutV, ValueSlot<T>>)
                Resolve(mOut, OutV(*source.value), EOrigin::Chain);
            else
                Resolve(mOut, Unit{}, EOrigin::Chain);
            return;
        }
        // A handler that returns normally resolves mOut, so later steps see a success; throwing or
        // returning a rejected promise keeps the chain failing.
        SettleFrom(mOut, [&]() -> decltype(auto) { return std::invoke(mHandler, *source.error); });
    }

private:
    H mHandler;
    std::shared_ptr<PromiseState<OutV>> mOut;
};

std::unique_ptr<Continuation> MakeDoneStep(std::string sender);

} // namespace Engine::Detail
