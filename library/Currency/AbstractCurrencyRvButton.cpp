/*
 * Counts a payout down to zero on a label while handing its coins to an earn view in batches.
 * PlayReduceCoinsToZero sets up a drain, Update advances it through Step once a frame, and Finish
 * hands over the rest and resolves the promise the caller holds. Spawn raises a shared count of
 * coins handed out, which Finish subtracts from the payout to find what is owed.
 */
#include "library/Currency/AbstractCurrencyRvButton.h"

#include "library/Currency/AbstractCurrencyEarnView.h"

#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace LibraryOrlix::Currency
{

void AbstractCurrencyRvButton::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "text", text);
    Engine::Field(visitor, "outputText", outputText);
}

void AbstractCurrencyRvButton::Inject(Engine::Injection& injection)
{
    // The lookup goes through a local so that a view set earlier is kept when the container has
    // none.
    Engine::Ref<AbstractCurrencyEarnView> view;
    injection.Optional(view);
    if (view)
        currencyEarnView = view;
}

void AbstractCurrencyRvButton::SetOutputCurrency(int value)
{
    outputCurrency = value;
    ShowOutput(value);
}

// Changes the label only; outputCurrency keeps its value, so a later drain works out its step from
// the same amount.
void AbstractCurrencyRvButton::ShowOutput(int value)
{
    if (outputText)
        outputText->SetText(std::to_string(value));
}

std::string AbstractCurrencyRvButton::Text() const
{
    return text ? text->GetText() : std::string();
}

void AbstractCurrencyRvButton::SetText(const std::string& value)
{
    if (text)
        text->SetText(value);
}

Engine::Button* AbstractCurrencyRvButton::Button()
{
    if (!button)
        button = Engine::Ref<Engine::Button>(Owner().GetComponent<Engine::Button>());
    return button.Get();
}

Engine::Promise<> AbstractCurrencyRvButton::PlayReduceCoinsToZero(int addCurrency)
{
    // A drain still running hands its rest over first: its coins are owed.
    if (mDrain->has_value())
        Finish(**mDrain);
    Drain drain;
    // The ratio is used as a number of frames, not a time: an interval of 0.25 and a total of 5
    // give 20 steps, and 100 shown then makes a step of 5. A payout of 200 at that step takes 40
    // frames.
    const float steps =
        CurrencyReduceInterval() > 0.0f ? CurrencyReduceTotalDuration() / CurrencyReduceInterval() : 0.0f;
    drain.step = steps > 0.0f && std::isfinite(steps) ? static_cast<float>(outputCurrency) / steps : 0.0f;
    drain.counter = static_cast<float>(std::max(addCurrency, 0));
    drain.addCurrency = std::max(addCurrency, 0);
    *mSpawned = 0;
    Engine::Promise<> done = drain.done;
    if (drain.counter <= 0.0f || !(drain.step > 0.0f))
    {
        // Nothing to count down with: the whole payout flies at once.
        Finish(drain);
        return done;
    }
    *mDrain = std::move(drain);
    return done;
}

void AbstractCurrencyRvButton::Update()
{
    if (!mDrain->has_value())
        return;
    Drain& drain = **mDrain;
    Step(drain);
    if (drain.counter <= 0.0f)
    {
        // Moved out and reset before Finish resolves the promise, so a drain started in response
        // to it is not wiped by the reset.
        Drain ended = std::move(drain);
        mDrain->reset();
        Finish(ended);
    }
}

void AbstractCurrencyRvButton::Step(Drain& drain)
{
    const float next = std::max(drain.counter - drain.step, 0.0f);
    // Rounded up, so the label reads 0 only when the counter is really there: 0.4 still shows as
    // 1.
    ShowOutput(static_cast<int>(std::ceil(next)));
    drain.pending += drain.counter - next;
    drain.counter = next;
    if (drain.pending >= cBatch)
    {
        // Only whole coins leave: 12.5 pending sends 12 and keeps 0.5 for a later frame.
        const float whole = std::floor(drain.pending);
        drain.delivered += whole;
        Spawn(static_cast<int>(whole));
        drain.pending -= whole;
    }
}

void AbstractCurrencyRvButton::Finish(Drain& drain)
{
    // Whatever the frames did not hand over yet: the pending rest, and what
    // rounding left of the payout, so the coins add up to it exactly.
    const int owed = drain.addCurrency - *mSpawned;
    if (owed > 0)
        Spawn(owed);
    drain.delivered = static_cast<float>(drain.addCurrency);
    drain.counter = 0.0f;
    ShowOutput(0);
    Engine::Log::Info("{}, {}", drain.delivered, drain.addCurrency);
    if (drain.done.IsPending())
        drain.done.Resolve();
}

void AbstractCurrencyRvButton::Spawn(int coins)
{
    if (coins <= 0)
        return;
    *mSpawned += coins;
    if (AbstractCurrencyEarnView* view = currencyEarnView.Get())
        view->PlayFromScreenPosition(coins, GetTransform().Position());
}

void AbstractCurrencyRvButton::OnDestroy()
{
    // A button that goes mid-drain still pays what it promised.
    if (mDrain->has_value())
    {
        Drain ended = std::move(**mDrain);
        mDrain->reset();
        Finish(ended);
    }
}

} // namespace LibraryOrlix::Currency
