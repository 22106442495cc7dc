/*
 * Runs the main menu: it refreshes the level label and world progress before the screen comes in,
 * and passes a play tap to the session as a PlaySignal. Enabling the screen sets the promotion
 * item, the red dots and the title, and starts listening for currency changes; disabling it hides
 * the item and stops listening. The career and skin screens are opened through careerMenuButtons,
 * which also owns the dots. Most collaborators are optional, so their uses are guarded by null
 * checks.
 */
#include "game/Screens/MainScreenController.h"

#include "game/Career/CareerMenuButtons.h"
#include "game/Persistence/DataModel.h"
#include "game/Presentation/AudioManager.h"
#include "game/Screens/LanguagePreference.h"
#include "game/Screens/WorldProgressView.h"
#include "game/Services/IChannelPlatform.h"
#include "game/Services/QZMgr.h"
#include "game/Services/QzChannel.h"
#include "game/Session/Signals/PlaySignal.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace DefaultNamespace
{

void MainScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "playButton", playButton);
    Engine::Field(visitor, "levelText", levelText);
    Engine::Field(visitor, "worldProgressView", worldProgressView);
    Engine::Field(visitor, "careerMenuButtons", careerMenuButtons);
    Engine::Field(visitor, "pushItem", pushItem);
    Engine::Field(visitor, "feedbackObj", feedbackObj);
    Engine::Field(visitor, "huaweiTitle", huaweiTitle);
    Engine::Field(visitor, "normalTitle", normalTitle);
}

void MainScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(bus);
    injection.Optional(levels);
    injection.Optional(dataModel);
    injection.Optional(audioManager);
    injection.Optional(channelPlatform);
    // A main scene started on its own (without the loader) still speaks the
    // language the player picked.
    std::shared_ptr<Engine::Localization> localization;
    std::shared_ptr<Engine::Preferences> preferences;
    injection.Optional(localization);
    injection.Optional(preferences);
    // Both are needed: the preferences hold the choice, and the localization tells whether it has
    // a table for it.
    if (localization && preferences)
        LanguagePreference::Apply(*preferences, *localization);
}

void MainScreenController::Awake()
{
    if (playButton)
        mPlayClicked = playButton->onClick.Subscribe([this] { OnPlayClicked(); });
}

void MainScreenController::Start()
{
    // When OpenSound reports false, no music is started from here.
    if (audioManager && audioManager->OpenSound())
        audioManager->PlayMusic(AudioManager::cMusicClip, cMusicVolume, 1.0f, true, false, 0.0f);
    // No channel banner: the strip it takes at the bottom holds the skin
    // shop's buy button and the win screen's caption in this layout.
}

void MainScreenController::OnEnable()
{
    ShowPushItem(true);
    // The dots are checked directly because currency may have changed while the screen was
    // disabled and nothing was listening.
    CheckCareerRed();
    CheckSkinRed();
    if (DataModel* data = dataModel.Get())
        mCurrency = data->CurrencyChange.Subscribe([this](int currency) { OnCurrencyChange(currency); });
    ShowChannelTitle();
}

void MainScreenController::OnDisable()
{
    ShowPushItem(false);
    // Pairs with the subscription in OnEnable, so a disabled menu does not react to currency
    // changes.
    mCurrency.Disconnect();
}

void MainScreenController::ShowChannelTitle()
{
    // The two titles take opposite states, so they are never both switched on here.
    const bool huawei = QZMgr::channel() == QzChannel::huawei;
    if (huaweiTitle)
        huaweiTitle->SetActive(huawei);
    if (normalTitle)
        normalTitle->SetActive(!huawei);
}

void MainScreenController::OnPlayClicked()
{
    if (IsAnimating() || !IsShowing() || !bus)
        return;
    bus->TryFire(PlaySignal{});
}

Engine::Promise<> MainScreenController::OnPreToggle(bool toggle, bool instantly)
{
    // Only the way in needs fresh values. They are set before the base class prepares the show, so
    // the menu does not appear with the level from before the last win.
    if (toggle)
    {
        if (levelText && levels)
            levelText->SetToken("CURRENT_LEVEL", std::to_string(levels->LevelProgression()));
        if (WorldProgressView* progress = worldProgressView.Get())
        {
            progress->UpdateIconsAndLabels();
            progress->SetToCurrent(false);
        }
    }
    return ScreenController::OnPreToggle(toggle, instantly);
}

void MainScreenController::ShowPushItem(bool visible)
{
    if (!pushItem)
        return;
    // All three conditions must hold: a request to show still leaves the item hidden when the
    // channel has nothing to promote or the package is the common one.
    const bool promoted = channelPlatform && channelPlatform->HasPromotedItem();
    pushItem->SetActive(visible && promoted && !QZMgr::commonPackage);
}

void MainScreenController::ShowFeedback()
{
    if (feedbackObj)
        feedbackObj->SetActive(true);
}

void MainScreenController::ShowCareerScreen()
{
    // The item goes away before the career opens. Within this class only OnEnable asks for it
    // again, so closing the career without re-enabling this screen does not restore it.
    ShowPushItem(false);
    if (careerMenuButtons)
        careerMenuButtons->OpenCareer();
}

void MainScreenController::ShowChangeSkin()
{
    // Hides the item for the shop just as ShowCareerScreen does for the career.
    ShowPushItem(false);
    if (careerMenuButtons)
        careerMenuButtons->OpenShop();
}

void MainScreenController::CheckCareerRed()
{
    if (careerMenuButtons)
        careerMenuButtons->RefreshDots();
}

// Ends in the same RefreshDots call as CheckCareerRed, since careerMenuButtons looks after the
// dots.
void MainScreenController::CheckSkinRed()
{
    if (careerMenuButtons)
        careerMenuButtons->RefreshDots();
}

// The new amount is ignored because RefreshDots takes no value.
void MainScreenController::OnCurrencyChange(int /*currency*/)
{
    CheckCareerRed();
    CheckSkinRed();
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::MainScreenController);
