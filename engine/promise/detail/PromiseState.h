#pragma once

#include "engine/promise/PromiseError.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The shared state behind Promise handles and the machinery that runs
// continuations. Nothing here is for game code.
namespace Engine::Detail
{

// The value slot of a Promise<void>.
struct Unit
{
};

enum class EPromiseStatus
{
    Pending,
    Resolved,
    Rejected,
};

class PromiseStateBase;

// One step chained on a promise. Run is called exactly once, after the
// promise it was chained on has settled, with that promise's state.
class Continuation
{
public:
    virtual ~Continuation() = default;
    virtual void Run(PromiseStateBase& source) = 0;
};

class PromiseStateBase
{
public:
    PromiseStateBase() = default;
    PromiseStateBase(const PromiseStateBase&) = delete;
    PromiseStateBase& operator=(const PromiseStateBase&) = delete;
    // A never-settled chain can be long: its continuations are released
    // iteratively, not by recursing through the destructors.
    virtual ~PromiseStateBase();

    EPromiseStatus status = EPromiseStatus::Pending;
    std::optional<PromiseError> error;
    std::vector<std::unique_ptr<Continuation>> continuations;
};

template <class V>
class PromiseState final : public PromiseStateBase
{
public:
    std::optional<V> value;
};

// Who is settling or subscribing. A call from game code (EOrigin::Caller)
// runs every continuation it releases before it returns. A call made by the
// library at the end of a continuation (EOrigin::Chain) hands the released
// continuations to the run loop that is already active, in front of what it
// still has to do: the order is the same as if it had recursed, but the
// stack does not grow with the length of the chain.
enum class EOrigin
{
    Caller,
    Chain,
};

// Adds a continuation; runs it (as `origin` says) if the state has settled.
void Subscribe(const std::shared_ptr<PromiseStateBase>& state, std::unique_ptr<Continuation> continuation,
               EOrigin origin);

// Settling. Both refuse (reported with VL_VERIFY) when the state has already
// settled; the first outcome stays.
bool BeginResolve(PromiseStateBase& state);
void FinishSettle(const std::shared_ptr<PromiseStateBase>& state, EOrigin origin);
void Reject(const std::shared_ptr<PromiseStateBase>& state, const PromiseError& error, EOrigin origin);

template <class V>
void Resolve(const std::shared_ptr<PromiseState<V>>& state, V value, EOrigin origin)
{
    if (!BeginResolve(*state))
        return;
    state->value.emplace(std::move(value));
    state->status = EPromiseStatus::Resolved;
    FinishSettle(state, origin);
}

// The error for an exception caught from a step (call inside a catch block).
PromiseError ErrorFromCurrentException();

// Sends a rejection that reached the end of a finished chain to the global
// unhandled-rejection event.
void ReportUnhandled(const std::string& sender, const PromiseError& error);

} // namespace Engine::Detail
