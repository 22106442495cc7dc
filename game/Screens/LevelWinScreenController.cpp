/*
 * Prepares the win screen each time it is shown, then leads the player on through the next button
 * or a reward video. OnPreToggle decides between the two layouts, works out the tripled amount and
 * resets the state of the last showing. With a video on offer, the next button is held back by a
 * delayed call, which must be cancelled whenever the screen is hidden, shown again or the reward
 * is paid. Both routes end in a ContinueSignal on the bus, and wasRvSuccesfullyUsed keeps the
 * reward from being paid twice in one showing.
 */
#include "game/Screens/LevelWinScreenController.h"

#include "game/Currency/CurrencyController.h"
#include "game/Currency/CurrencyCounterScreenElementController.h"
#include "game/Currency/CurrencyEarnView.h"
#include "game/Currency/CurrencyRvButton.h"
#include "game/Levels/LevelController.h"
#include "game/Persistence/DataModel.h"
#include "game/Services/IChannelPlatform.h"
#include "game/Services/IChannelStatistics.h"
#include "game/Services/QZMgr.h"
#include "game/Services/QuorbitMediator.h"
#include "game/Services/QzChannel.h"
#include "game/Session/Signals/ContinueSignal.h"
#include "library/LevelManagement/Controller/AbstractLevelManagementController.h"
#include "library/Screens/Controller/ScreenElementController.h"

#include "engine/container/Container.h"
#include "engine/container/SignalBus.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/localization/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <string>

namespace DefaultNamespace
{

namespace
{
// Invoke and CancelInvoke find the delayed call by this name, so both must use the same one.
constexpr const char* cShowNormalBtnCall = "ShowNormalBtn";
constexpr const char* cNativeAdTag = "load_msg";
// The native advertisement's rectangle keeps this height-to-width ratio.
constexpr float cNativeAdAspect = 0.56f;
} // namespace

void LevelWinScreenController::Reflect(Engine::FieldVisitor& visitor)
{
    ScreenController::Reflect(visitor);
    Engine::Field(visitor, "title", title);
    Engine::Field(visitor, "nextButton", nextButton);
    Engine::Field(visitor, "currencyCounterScreenElementController", currencyCounterScreenElementController);
    Engine::Field(visitor, "moreGameBtn", moreGameBtn);
    Engine::Field(visitor, "threebleBtn", threebleBtn);
    Engine::Field(visitor, "currencyRvButton", currencyRvButton);
    Engine::Field(visitor, "rvScreenElementController", rvScreenElementController);
    Engine::Field(visitor, "ChooseBtn", ChooseBtn);
    Engine::Field(visitor, "Choose", Choose);
    Engine::Field(visitor, "txt", txt);
    Engine::Field(visitor, "loadMsg", loadMsg);
}

void LevelWinScreenController::Inject(Engine::Injection& injection)
{
    ScreenController::Inject(injection);
    injection.Get(bus);
    injection.Optional(levels);
    injection.Optional(mediator);
    injection.Optional(currencyController);
    injection.Optional(currencyEarnView);
    injection.Optional(dataModel);
    injection.Optional(channelPlatform);
    injection.Optional(statistics);
    injection.Optional(localization);
    diContainer = &injection.GetContainer();
}

void LevelWinScreenController::Awake()
{
    if (nextButton)
        mNextClicked = nextButton->onClick.Subscribe([this] { OnNextClicked(); });
    // The reference is to a plain object, so its Button is looked up here; without one, taps are
    // not connected.
    if (threebleBtn)
        if (auto* button = threebleBtn->GetComponent<Engine::Button>())
            mThreebleClicked = button->onClick.Subscribe([this] { OnThreebleClick(); });
    if (moreGameBtn)
        if (auto* button = moreGameBtn->GetComponent<Engine::Button>())
            mMoreGamesClicked = button->onClick.Subscribe([this] { MoreGameClick(); });
}

void LevelWinScreenController::OnEnable()
{
    if (loadMsg)
    {
        // Only the height changes, derived from the width: a width of 500 gives 500 * 0.56 = 280.
        const glm::vec2 size = loadMsg->SizeDelta();
        loadMsg->SetSizeDelta({size.x, size.x * cNativeAdAspect});
    }
    if (moreGameBtn)
        moreGameBtn->SetActive(QZMgr::channel() == QzChannel::oppo);
}

void LevelWinScreenController::OnDisable()
{
    // Puts the next button back for the next showing and drops the delayed call, which would
    // otherwise be left pending on a disabled screen.
    ShowNextButton(true, false);
    if (ChooseBtn)
        ChooseBtn->SetActive(false);
    CancelShowNormalBtn();
}

bool LevelWinScreenController::ShowEarnedText() const
{
    return currencyCounterScreenElementController && currencyCounterScreenElementController->IsActive();
}

void LevelWinScreenController::SetShowEarnedText(bool value)
{
    if (currencyCounterScreenElementController)
        currencyCounterScreenElementController->SetIsActive(value);
}

// Sets both the button's object and, where it has one, its screen element. Without an element the
// object is simply switched on or off. With one, a request to show without animation during the
// screen's own transition only marks the element active and leaves the object alone.
void LevelWinScreenController::ShowNextButton(bool visible, bool animate)
{
    if (!nextButton)
        return;
    Engine::GameObject& object = nextButton->Owner();
    auto* element = object.GetComponent<LibraryOrlix::Screens::Controller::ScreenElementController>();
    if (!element)
    {
        object.SetActive(visible);
        return;
    }
    // The element decides whether the screen's show brings the button in.
    element->SetIsActive(visible);
    if (animate && visible)
    {
        // The object is switched on before its element is toggled, so the button is active while
        // it animates in.
        object.SetActive(true);
        element->Toggle(true, false, 1.0f).Done("LevelWinScreenController");
    }
    else if (!visible || !IsAnimating())
        object.SetActive(visible);
}

void LevelWinScreenController::SendStatistics(const char* event)
{
    // The label joins the prefix and the video tag, giving "gf_AD_level_win_mfzs".
    if (statistics)
        statistics->TJCustomEvent(event, std::string("gf_AD_") + cVideoTag);
}

void LevelWinScreenController::CancelShowNormalBtn()
{
    CancelInvoke(cShowNormalBtnCall);
}

// Hiding goes straight to the base class. Showing sets up the buttons, title and amounts first and
// calls the base last, so the contents are in place before its own preparation starts.
Engine::Promise<> LevelWinScreenController::OnPreToggle(bool toggle, bool instantly)
{
    if (!toggle)
        return ScreenController::OnPreToggle(toggle, instantly);
    if (ChooseBtn)
        ChooseBtn->SetActive(false);
    if (Choose)
        Choose->SetActive(false);
    // A call left from an earlier showing would bring the next button in too early.
    CancelShowNormalBtn();
    // The triple offer needs both a ready video and an active earned-coins counter; if either is
    // missing, the next button is available at once.
    if (QZMgr::IsADReady(cVideoTag) && ShowEarnedText())
    {
        if (threebleBtn)
            threebleBtn->SetActive(true);
        ifVideo = true;
        ShowNextButton(false, false);
        // The next button was hidden just above and comes back animated after 1.3 seconds, unless
        // the call is cancelled first.
        Invoke(cShowNormalBtnCall, cShowNormalButtonDelay, [this] { ShowNormalBtn(); });
        SendStatistics("onVideoShow");
    }
    else
    {
        if (threebleBtn)
            threebleBtn->SetActive(false);
        ShowNextButton(true, false);
        ifVideo = false;
    }
    // Left set, this would make OnThreebleClick ignore every tap on the new showing.
    wasRvSuccesfullyUsed = false;
    // The catalogue has already advanced: the won level is the one before.
    if (title && levels)
        title->SetToken("LEVEL", std::to_string(std::max(1, levels->LevelProgression() - 1)));
    // The level controller is asked of the container on each showing. If it cannot be resolved or
    // the reference is empty, the award counts as zero.
    const int awarded = [this]
    {
        if (!diContainer || !diContainer->CanResolve<Engine::Ref<LevelController>>())
            return 0;
        Engine::Ref<LevelController> level = diContainer->Resolve<Engine::Ref<LevelController>>();
        return level ? level->CurrencyAwarded() : 0;
    }();
    if (currencyCounterScreenElementController)
        currencyCounterScreenElementController->SetAmount(awarded);
    // An award of 20 gives 60 here. OnThreebleClick later divides by the same multiplier to get
    // the 20 back, which is exact because this is a whole multiple.
    addCurrency = awarded * cMultiplier;
    if (currencyRvButton)
    {
        currencyRvButton->SetOutputCurrency(addCurrency);
        currencyRvButton->SetMultiplier(cMultiplier);
    }
    // The phrase reads exactly as the caption in Chinese; other languages
    // get their own words for it.
    if (txt)
        txt->SetText(localization && localization->HasPhrase(cCaptionKey) ? localization->Translate(cCaptionKey)
                                                                          : std::string(cCaption));
    if (rvScreenElementController)
        rvScreenElementController->SetIsActive(false);
    return ScreenController::OnPreToggle(toggle, instantly);
}

void LevelWinScreenController::ShowNormalBtn()
{
    ShowNextButton(true, true);
}

void LevelWinScreenController::OnNextClicked()
{
    // Taps count only while the screen is showing and interactable, so one made during the reward
    // chain sends no signal.
    if (!IsShowing() || !IsInteractable() || !bus)
        return;
    bus->Fire(ContinueSignal{});
}

void LevelWinScreenController::MoreGameClick()
{
    if (channelPlatform)
        channelPlatform->OpenMoreGames();
}

void LevelWinScreenController::OnThreebleClick()
{
    if (!IsShowing() || !IsInteractable() || wasRvSuccesfullyUsed)
        return;
    SendStatistics("onVideoPlay");
    // Touches stay off for the whole chain, so neither button can be
    // tapped twice.
    ToggleInteractable(false);
    // The video may finish after this screen is gone, so the steps below hold a reference they can
    // test instead of a bare this.
    Engine::Ref<LevelWinScreenController> self(this);
    Engine::Promise<> video =
        mediator ? mediator->ShowRv(cVideoTag) : Engine::Rejected("No mediator to play the reward video");
    // A failed or missing video skips the reward step and is logged by the catch. The chain then
    // carries on, so the last two steps run after success and failure alike.
    video
        .Then(
            [self]
            {
                if (!self)
                    return;
                // With an own award of 20, the total is 60: 60 is added and 20 taken back below, a
                // net 40 on top of the 20 already in the balance.
                const int total = self->addCurrency;
                if (self->currencyController)
                    self->currencyController->AddCurrency(total);
                // Must be set before the final step reads it to decide whether touches come back
                // on.
                self->wasRvSuccesfullyUsed = true;
                self->ShowNextButton(false, false);
                if (self->threebleBtn)
                    self->threebleBtn->SetActive(false);
                if (self->ChooseBtn)
                    self->ChooseBtn->SetActive(false);
                // A video that ends within the 1.3 seconds would otherwise be followed by the next
                // button reappearing.
                self->CancelShowNormalBtn();
                // The level's own award already went to the balance (it flew
                // to the bonus amount, not the wallet); the three-fold flight
                // brings the wallet display level with the balance.
                if (self->currencyController)
                    self->currencyController->AddCurrency(-(total / cMultiplier));
                if (self->currencyEarnView)
                    self->currencyEarnView->PlayAni(total, {0.0f, 0.0f});
                self->bus->Fire(ContinueSignal{});
            })
        .Catch([](const Engine::PromiseError& error)
               { Engine::Log::Info("Triple reward video: {}", error.Message()); })
        .Then(
            [self]
            {
                // With no screen or no element to hide, a resolved promise lets the chain go on to
                // the touch step.
                auto* element = self ? self->rvScreenElementController.Get() : nullptr;
                return element ? element->Toggle(false, false, 1.0f) : Engine::Resolved();
            })
        .Then(
            [self]
            {
                // After a paid reward the session is already taking the
                // screen away; touches back on would let a tap on next
                // continue a second time.
                if (self && !self->wasRvSuccesfullyUsed)
                    self->ToggleInteractable(true);
            })
        .Done("LevelWinScreenController");
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::LevelWinScreenController);
