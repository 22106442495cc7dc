#pragma once

#include "library/Currency/ICoinTarget.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace DefaultNamespace
{

class CurrencyView;

// Where coins fly unless told otherwise: the wallet's icon, counted by the
// wallet display.
class DefaultCoinTarget final : public Engine::Component, public LibraryOrlix::Currency::ICoinTarget
{
    VL_COMPONENT(DefaultCoinTarget)
public:
    void Inject(Engine::Injection& injection) override;

    Engine::Transform& TargetTransform() override { return GetTransform(); }
    LibraryOrlix::Currency::ICurrencyReceivable* CurrencyReceiver() override;

private:
    Engine::Ref<CurrencyView> currencyView;
};

} // namespace DefaultNamespace
