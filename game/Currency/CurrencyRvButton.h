#pragma once

#include "library/Currency/AbstractCurrencyRvButton.h"

namespace DefaultNamespace
{

// The game's reward button: the payout drains over one second in steps of
// a hundredth, beside its multiplier label ("x3").
class CurrencyRvButton final : public LibraryOrlix::Currency::AbstractCurrencyRvButton
{
    VL_COMPONENT(CurrencyRvButton)
public:
    static constexpr const char* cMultiplierFormat = "x{0}";

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    float CurrencyReduceInterval() const override { return 0.01f; }
    float CurrencyReduceTotalDuration() const override { return 1.0f; }
    void SetMultiplier(int value);

    Engine::Ref<Engine::Text> multiplier;
};

} // namespace DefaultNamespace
