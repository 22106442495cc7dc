#pragma once

#include "library/Screens/Controller/ScreenElementController.h"

#include "engine/scene/Ref.h"

namespace DefaultNamespace
{

class CurrencyCounterView;

// The coins-earned element of the level-won screen: shown at 0, it counts up
// to Amount once it has animated in, and its show is finished only when the
// counting is.
class CurrencyCounterScreenElementController final
    : public LibraryOrlix::Screens::Controller::ScreenElementController
{
    VL_COMPONENT(CurrencyCounterScreenElementController)
public:
    void Inject(Engine::Injection& injection) override;

    int Amount() const { return amount; }
    void SetAmount(int value) { amount = value; }
    // Shows `count` at once.
    void SetCounterAmount(int count);

    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;
    Engine::Promise<> OnPostToggle(bool toggle, bool instantly) override;

private:
    int amount = 0;
    Engine::Ref<CurrencyCounterView> currencyCounterView;
};

} // namespace DefaultNamespace
