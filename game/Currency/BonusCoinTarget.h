#pragma once

#include "library/Currency/ICoinTarget.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace DefaultNamespace
{
class BonusCurrencyView;
}

namespace DefaultNamespace::Assets::Game::Scripts
{

// The bonus amount's coin target: during the bonus sequence the coins fly
// here and count up on the bonus screen instead of the wallet.
class BonusCoinTarget final : public Engine::Component, public LibraryOrlix::Currency::ICoinTarget
{
    VL_COMPONENT(BonusCoinTarget)
public:
    void Inject(Engine::Injection& injection) override;

    Engine::Transform& TargetTransform() override { return GetTransform(); }
    LibraryOrlix::Currency::ICurrencyReceivable* CurrencyReceiver() override;

private:
    Engine::Ref<BonusCurrencyView> bonusCurrencyView;
};

} // namespace DefaultNamespace::Assets::Game::Scripts
