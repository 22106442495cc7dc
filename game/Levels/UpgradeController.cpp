#include "game/Levels/UpgradeController.h"

#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "game/Persistence/DataModel.h"
#include "game/Player/IPlayerCheer.h"
#include "game/Session/Settings.h"
#include "library/Miscellaneous/Controller/FeedbackTypes.h"
#include "library/Miscellaneous/Controller/IFeedbackController.h"
#include "library/Miscellaneous/Helpers/MathHelper.h"
#include "library/View/ICounterView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace DefaultNamespace::Game::Scripts
{

using LibraryOrlix::Miscellaneous::Controller::FeedbackTypes;

void UpgradeController::Inject(Engine::Injection& injection)
{
    injection.Get(dataModel);
    injection.Get(settings);
    injection.Optional(currencyView);
    injection.Optional(feedbackController);
    mContext = &injection.GetContainer();
}

int UpgradeController::Level() const
{
    return dataModel->PunchLevel();
}

bool UpgradeController::CanUpgrade() const
{
    // The top level has no next one: one more would wrap to the lowest int.
    if (Level() == std::numeric_limits<int>::max())
        return false;
    const int cost = CurrentCost();
    if (cost < 0)
    {
        // A negative price would let any balance pay and push the wallet
        // below zero: the settings are wrong, and nothing is sold.
        if (!mNegativePriceReported)
            Engine::Log::Error(
                "[UpgradeController] The price of level {} is negative ({}): upgradeInitialCost "
                "and upgradeBase must give prices of at least 0; upgrades are refused.",
                Level(), cost);
        mNegativePriceReported = true;
        return false;
    }
    return dataModel->Currency() >= cost;
}

float UpgradeController::CurrentPowerMultiplier() const
{
    return settings->punchLevelForceCurve.Evaluate(static_cast<float>(Level()));
}

int UpgradeController::GetUpgradeCost(int level) const
{
    // The power is taken in double and rounded to single precision, then the
    // product is formed in single precision: the tuning was done that way,
    // and a price that is a decimal half may land just below it and go down.
    const float growth = static_cast<float>(
        std::pow(static_cast<double>(settings->upgradeBase), static_cast<double>(level) - 1.0));
    const float cost = settings->upgradeInitialCost * growth;
    return LibraryOrlix::Miscellaneous::Helpers::MathHelper::RealRoundToInt(cost);
}

bool UpgradeController::Upgrade()
{
    if (!CanUpgrade())
        return false;
    const int cost = CurrentCost();
    // CanUpgrade keeps the balance at or above a non-negative cost; the
    // subtraction saturates all the same rather than wrap.
    const std::int64_t balance = std::int64_t{dataModel->Currency()} - cost;
    dataModel->SetCurrency(static_cast<int>(
        std::clamp<std::int64_t>(balance, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    dataModel->SetPunchLevel(dataModel->PunchLevel() + 1);
    if (feedbackController)
        feedbackController->Feedback(*this, Engine::EHapticKind::HeavyImpact, FeedbackTypes::Upgrade);
    // The level shown now, not the one current when this was injected.
    if (mContext && mContext->CanResolve<Engine::Ref<IPlayerCheer>>())
    {
        if (Engine::Ref<IPlayerCheer> player = mContext->Resolve<Engine::Ref<IPlayerCheer>>())
            player->PlayCheerAnimation();
    }
    if (currencyView)
        currencyView->SetAmount(dataModel->Currency());
    return true;
}

} // namespace DefaultNamespace::Game::Scripts
