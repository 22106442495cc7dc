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

#include <cmath>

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
    return dataModel->Currency() >= CurrentCost();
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
    dataModel->SetCurrency(dataModel->Currency() - cost);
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
