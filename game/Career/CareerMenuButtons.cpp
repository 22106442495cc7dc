/*
 * Shows the menu's career and shop buttons with their red dots and opens the panel behind each
 * button. OnEnable does the setup: it decides which buttons show, finishes an interrupted gem
 * payment, brings the level goal up to date and subscribes to the buttons, the wallet and both
 * panels. Those events lead back to RefreshDots, which works out both dots afresh from the career
 * and the wallet. OnDisable drops the subscriptions, so the next OnEnable starts over.
 */
#include "game/Career/CareerMenuButtons.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/controls/Button.h"
#include "game/Career/CareerID.h"
#include "game/Career/CareerLedger.h"
#include "game/Career/CareerScreen.h"
#include "game/Career/GameDataManager.h"
#include "game/Career/UIChangeSkin.h"
#include "game/Persistence/DataModel.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"

namespace DefaultNamespace
{

// Copies just the reflected references. The injected services, the subscriptions and mRecovered
// start at their defaults, so a copy has to be injected and enabled on its own.
CareerMenuButtons::CareerMenuButtons(const CareerMenuButtons& other)
    : Component(other), careerButton(other.careerButton), shopButton(other.shopButton),
      careerRedDot(other.careerRedDot), shopRedDot(other.shopRedDot), careerScreen(other.careerScreen),
      skinShop(other.skinShop), pushItems(other.pushItems), skinPreview(other.skinPreview)
{
}

void CareerMenuButtons::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "careerButton", careerButton);
    Engine::Field(visitor, "shopButton", shopButton);
    Engine::Field(visitor, "careerRedDot", careerRedDot);
    Engine::Field(visitor, "shopRedDot", shopRedDot);
    Engine::Field(visitor, "careerScreen", careerScreen);
    Engine::Field(visitor, "skinShop", skinShop);
    Engine::Field(visitor, "pushItems", pushItems);
    Engine::Field(visitor, "skinPreview", skinPreview);
}

void CareerMenuButtons::Inject(Engine::Injection& injection)
{
    injection.Optional(mPreferences);
    injection.Optional(mCareer);
    injection.Optional(mDataModel);
    injection.Optional(mLevels);
}

bool CareerMenuButtons::AnyClaimable(const GameDataManager& career)
{
    for (const CareerData& goal : career.CareerList())
        if (career.CheckState(goal.ID).State == CareerState::canGet)
            return true;
    return false;
}

void CareerMenuButtons::OnEnable()
{
    GameDataManager* career = mCareer.Get();
    const bool ready = career && career->IsReady();
    if (careerButton)
        careerButton->Owner().SetActive(ready && careerScreen.IsValid());
    if (shopButton)
        shopButton->Owner().SetActive(ready && skinShop.IsValid());
    // Both buttons are hidden by now and nothing gets subscribed, so the code below can use career
    // without a check.
    if (!ready)
        return;
    // Runs before the level update and the dots so that both see the completed change. The flag
    // lets it run once per component, however often the menu is enabled; without a wallet it stays
    // unset for a later try.
    if (!mRecovered && mDataModel)
    {
        mRecovered = true;
        CareerLedger(mPreferences.get(), *mDataModel, *career).Recover();
    }
    if (mLevels)
    {
        // A progression of 5 gives 4 levels passed. SetLevel is skipped when the counter already
        // holds that number.
        const int passed = mLevels->LevelProgression() - 1;
        const auto& times = career->GetCareerTimes();
        const auto found = times.find(CareerID::level);
        if (found == times.end() || found->second != passed)
            career->SetLevel(passed);
    }
    if (careerButton)
        mCareerClick = careerButton->onClick.Subscribe([this] { OpenCareer(); });
    if (shopButton)
        mShopClick = shopButton->onClick.Subscribe([this] { OpenShop(); });
    if (mDataModel)
        mCurrency = mDataModel->CurrencyChange.Subscribe([this](int) { RefreshDots(); });
    if (careerScreen)
    {
        mClaimed = careerScreen->Claimed.Subscribe([this] { RefreshDots(); });
        mCareerClosed = careerScreen->Closed.Subscribe(
            [this]
            {
                ShowPushItem(true);
                RefreshDots();
            });
    }
    if (skinShop)
    {
        mBought = skinShop->BuySuccess.Subscribe([this](const GameItem&) { RefreshDots(); });
        mShopClosed = skinShop->FinishChoose.Subscribe(
            [this]
            {
                if (skinPreview)
                    skinPreview->SetActive(false);
                ShowPushItem(true);
                RefreshDots();
            });
    }
    RefreshDots();
}

// The handlers capture this, so they are cut while the menu is off. Changes missed meanwhile show
// up through the RefreshDots call that ends OnEnable.
void CareerMenuButtons::OnDisable()
{
    mCareerClick.Disconnect();
    mShopClick.Disconnect();
    mCurrency.Disconnect();
    mClaimed.Disconnect();
    mCareerClosed.Disconnect();
    mBought.Disconnect();
    mShopClosed.Disconnect();
}

void CareerMenuButtons::RefreshDots()
{
    GameDataManager* career = mCareer.Get();
    const bool ready = career && career->IsReady();
    if (careerRedDot)
        careerRedDot->SetActive(ready && AnyClaimable(*career));
    // The order of the conditions matters: career and wallet are dereferenced after their checks,
    // and a missing one turns the dot off.
    if (shopRedDot)
        shopRedDot->SetActive(ready && mDataModel &&
                              UIChangeSkin::CanBuyAny(*career, mDataModel->Currency()));
}

void CareerMenuButtons::ShowPushItem(bool show)
{
    for (const auto& item : pushItems)
        if (item)
            item->SetActive(show);
}

void CareerMenuButtons::OpenCareer()
{
    if (!careerScreen)
        return;
    ShowPushItem(false);
    careerScreen->Owner().SetActive(true);
}

void CareerMenuButtons::OpenShop()
{
    if (!skinShop)
        return;
    // Undone by the FinishChoose handler from OnEnable, which also hides the preview.
    ShowPushItem(false);
    // The preview wakes first so that it hears the shop choose the
    // selected character as it opens.
    if (skinPreview)
        skinPreview->SetActive(true);
    skinShop->Owner().SetActive(true);
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::CareerMenuButtons);
