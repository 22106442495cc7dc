#pragma once

#include "engine/core/RuntimeOnly.h"
#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <optional>

namespace Engine
{
class Button;
class Text;
} // namespace Engine

namespace LibraryOrlix::Currency
{

class AbstractCurrencyEarnView;

// A reward button that pays out a multiple of the coins for a video. Its
// drain counts the payout shown on it down to zero, one step a frame, while
// coins fly off the button to the wallet in batches; the coins of a drain
// always add up to what it was asked to pay, and a drain always ends — one
// that has no step to count with (a payout of 0 shown) pays everything at
// once.
class AbstractCurrencyRvButton : public Engine::Component
{
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;
    // Coins below this wait for the next frame's, so a batch is worth a flight.
    static constexpr float cBatch = 10.0f;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    virtual float CurrencyReduceInterval() const = 0;
    virtual float CurrencyReduceTotalDuration() const = 0;

    int OutputCurrency() const { return outputCurrency; }
    void SetOutputCurrency(int value);
    std::string Text() const;
    void SetText(const std::string& value);
    Engine::Button* Button();

    Engine::Promise<> PlayReduceCoinsToZero(int addCurrency);
    bool IsDraining() const { return mDrain->has_value(); }
    // Coins handed to the earn view by the drain that runs or ran last.
    int Spawned() const { return *mSpawned; }

    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Text> outputText;

protected:
    void Update() override;
    void OnDestroy() override;

    Engine::Ref<AbstractCurrencyEarnView> currencyEarnView;

private:
    struct Drain
    {
        float step = 0.0f;
        float counter = 0.0f;
        float pending = 0.0f;
        float delivered = 0.0f;
        int addCurrency = 0;
        Engine::Promise<> done;
    };

    void Step(Drain& drain);
    void Finish(Drain& drain);
    void Spawn(int coins);
    void ShowOutput(int value);

    int outputCurrency = 0;
    Engine::Ref<Engine::Button> button;
    Engine::RuntimeOnly<std::optional<Drain>> mDrain;
    Engine::RuntimeOnly<int> mSpawned;
};

} // namespace LibraryOrlix::Currency
