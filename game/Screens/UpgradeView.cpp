/*
 * Keeps an upgrade button in step with the model: a currency change refreshes whether it can be
 * used, a level change refreshes the title and cost as well. A tap asks the controller to upgrade,
 * then saves, redraws and plays particles if that succeeded. Start subscribes first and then draws
 * everything once, since the events only tell of later changes.
 */
#include "game/Screens/UpgradeView.h"

#include "game/Levels/UpgradeController.h"
#include "game/Persistence/DataModel.h"
#include "library/Miscellaneous/View/ExclamationMarkView.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/LocalizedText.h"
#include "engine/ui/text/Text.h"

#include <string>

namespace DefaultNamespace
{

void UpgradeView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "fontSwitchTexts", fontSwitchTexts);
    Engine::Field(visitor, "enabledFont", enabledFont);
    Engine::Field(visitor, "disabledFont", disabledFont);
    Engine::Field(visitor, "costText", costText);
    Engine::Field(visitor, "titleText", titleText);
    Engine::Field(visitor, "upgradeParticles", upgradeParticles);
    Engine::Field(visitor, "button", button);
    Engine::Field(visitor, "exclamationMarkView", exclamationMarkView);
}

void UpgradeView::Inject(Engine::Injection& injection)
{
    injection.Optional(dataModel);
    injection.Optional(upgradeController);
}

void UpgradeView::Start()
{
    if (DataModel* data = dataModel.Get())
    {
        mCurrency = data->CurrencyChange.Subscribe([this](int currency) { OnCurrencyChange(currency); });
        mLevel = data->PunchLevelChange.Subscribe([this](int level) { OnLevelChange(level); });
    }
    if (button)
        mClick = button->onClick.Subscribe([this] { OnUpgradeClicked(); });
    UpdateCost();
    UpdateTitle();
    UpdateIsUpgradable();
}

void UpgradeView::UpdateCost()
{
    if (costText && upgradeController)
        costText->SetText(std::to_string(upgradeController->CurrentCost()));
}

void UpgradeView::UpdateTitle()
{
    if (titleText && dataModel)
        titleText->SetToken("POWER_LEVEL", std::to_string(dataModel->PunchLevel()));
}

void UpgradeView::UpdateIsUpgradable()
{
    // Without a controller nothing can be bought, so the button is disabled and the mark hidden.
    const bool upgradable = upgradeController && upgradeController->CanUpgrade();
    if (button)
        button->SetInteractable(upgradable);
    // If the font for the new state is not set, the texts keep the one they have.
    const Engine::Asset<Engine::Font>& font = upgradable ? enabledFont : disabledFont;
    if (font)
        for (const Engine::Ref<Engine::Text>& text : fontSwitchTexts)
            if (text)
                text->SetFont(font);
    if (exclamationMarkView)
        exclamationMarkView->SetShow(upgradable);
}

void UpgradeView::OnUpgradeClicked()
{
    Game::Scripts::UpgradeController* upgrades = upgradeController.Get();
    // A refused upgrade only refreshes the usable state; nothing is saved and no particles play.
    if (!upgrades || !upgrades->Upgrade())
    {
        UpdateIsUpgradable();
        return;
    }
    // A purchase is worth keeping through a crash straight after it.
    if (dataModel)
        dataModel->Save();
    // Read after Upgrade has returned, so that CurrentCost is no longer the price just paid. The
    // title is left to OnLevelChange.
    UpdateCost();
    UpdateIsUpgradable();
    if (upgradeParticles)
        upgradeParticles->Play();
}

// The amount passed in is not used: CanUpgrade decides, which keeps the rule in the controller.
void UpgradeView::OnCurrencyChange(int /*currency*/)
{
    UpdateIsUpgradable();
}

void UpgradeView::OnLevelChange(int /*level*/)
{
    UpdateTitle();
    UpdateCost();
    UpdateIsUpgradable();
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::UpgradeView);
