/*
 * Drives a drop-down settings panel from one toggle: the toggle's change event calls Show, which
 * slides the panel between two heights and deactivates it once it has closed. The toggle holds the
 * open state, so a touch outside merely switches it off and lets the same event run the slide. The
 * controls inside the panel forward to services that are optional and are checked before use.
 * Handlers are connected in Awake, while OnEnable puts the panel back to closed and sizes it for
 * the channel.
 */
#include "game/Screens/SettingsToggleView.h"

#include "game/Persistence/DataModel.h"
#include "game/Presentation/AudioManager.h"
#include "game/Screens/MainScreenController.h"
#include "game/Services/IChannelPlatform.h"
#include "game/Services/QZMgr.h"
#include "game/Services/QzChannel.h"
#include "library/Miscellaneous/Controller/FeedbackController.h"
#include "library/Miscellaneous/Controller/TouchEventProvider.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTarget.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"

namespace DefaultNamespace
{

void SettingsToggleView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "toggle", toggle);
    Engine::Field(visitor, "touchEventProvider", touchEventProvider);
    Engine::Field(visitor, "options", options);
    Engine::Field(visitor, "onAnchorPosition", onAnchorPosition);
    Engine::Field(visitor, "offAnchorPosition", offAnchorPosition);
    Engine::Field(visitor, "duration", duration);
    Engine::Field(visitor, "ease", ease);
    Engine::Field(visitor, "feedbackBtn", feedbackBtn);
    Engine::Field(visitor, "feedbackRowHeight", feedbackRowHeight);
    Engine::Field(visitor, "musicToggle", musicToggle);
    Engine::Field(visitor, "vibrationToggle", vibrationToggle);
    Engine::Field(visitor, "privacyButton", privacyButton);
    Engine::Field(visitor, "feedbackButton", feedbackButton);
}

void SettingsToggleView::Inject(Engine::Injection& injection)
{
    injection.Get(tweens);
    injection.Optional(preferences);
    injection.Optional(dataModel);
    injection.Optional(feedbackController);
    injection.Optional(audioManager);
    injection.Optional(channelPlatform);
    injection.Optional(mainScreen);
}

void SettingsToggleView::Awake()
{
    // A toggle not set in the fields is looked up on this object. If there is none here either,
    // IsOpen stays false.
    if (!toggle)
        toggle = Engine::Ref<Engine::Toggle>(Owner().GetComponent<Engine::Toggle>());
    if (toggle)
        mToggled = toggle->onValueChanged.Subscribe([this](bool isOn) { Show(isOn); });
    if (touchEventProvider)
        mTouched = touchEventProvider->PointerDown.Subscribe([this] { OnPointerDown(); });
    if (musicToggle)
        mMusic = musicToggle->onValueChanged.Subscribe([this](bool isOn) { ToggleMusic(isOn); });
    if (vibrationToggle)
        mVibration = vibrationToggle->onValueChanged.Subscribe([this](bool isOn) { ToggleVibration(isOn); });
    if (privacyButton)
        mPrivacy = privacyButton->onClick.Subscribe([this] { ToggleSecret(true); });
    if (feedbackButton)
        mFeedback = feedbackButton->onClick.Subscribe([this] { ToggleFeedback(true); });
}

void SettingsToggleView::OnEnable()
{
    // Reset without an event: the event would run the animated Show and, on the feedback channel,
    // call ShowPushItem too. The two-argument Show then places the panel at once.
    if (toggle)
        toggle->SetIsOnWithoutNotify(false);
    Show(false, false);
    const bool feedback = IsFeedbackChannel();
    if (feedbackBtn)
        feedbackBtn->SetActive(feedback);
    if (Engine::RectTransform* panel = options.Get())
    {
        // A negative value means the full height has not been read yet. Reading it once lets later
        // enables subtract from the full height and not from a shortened one: with 500 and a row
        // of 80, every enable without feedback gives 420, never 340.
        if (*mPanelHeight < 0.0f)
            *mPanelHeight = panel->SizeDelta().y;
        panel->SetSizeDelta({panel->SizeDelta().x, *mPanelHeight - (feedback ? 0.0f : feedbackRowHeight)});
    }
}

void SettingsToggleView::OnDestroy()
{
    mTouched.Disconnect();
    mSlide->Kill();
}

bool SettingsToggleView::IsFeedbackChannel() const
{
    return QZMgr::channel() == QzChannel::vivo;
}

bool SettingsToggleView::IsOpen() const
{
    return toggle && toggle->IsOn();
}

// Path of the toggle's event. On the feedback channel the main screen's push item gets the
// opposite state, so it is hidden while the panel is open.
void SettingsToggleView::Show(bool isOn)
{
    Show(isOn, true);
    if (IsFeedbackChannel() && mainScreen)
        mainScreen->ShowPushItem(!isOn);
}

void SettingsToggleView::Show(bool isOn, bool animate)
{
    Engine::RectTransform* panel = options.Get();
    if (!panel)
        return;
    // Stopped before anything else, or a leftover closing slide would compete for the same
    // position and could deactivate a panel that has just been reopened.
    mSlide->Kill();
    Engine::GameObject& object = panel->Owner();
    const float height = isOn ? onAnchorPosition : offAnchorPosition;
    if (!animate || !tweens)
    {
        object.SetActive(isOn);
        panel->SetAnchoredPosition({panel->AnchoredPosition().x, height});
        return;
    }
    // Opening activates the object before the slide so that the movement is seen; closing leaves
    // it active until the slide completes.
    if (isOn)
        object.SetActive(true);
    // The completion callback runs later, when the object may be gone, so it captures a Ref and
    // tests it.
    Engine::Ref<Engine::GameObject> held(&object);
    // Menus are used while the game is paused; the slide runs on real time.
    *mSlide = Engine::TweenAnchoredPositionY(*tweens, *panel, height, duration)
                  .SetEase(ease)
                  .SetUnscaled()
                  .SetLink(Engine::ObjectTarget(*this, panel))
                  .OnComplete(
                      [held, isOn]
                      {
                          if (!isOn && held)
                              held->SetActive(false);
                      });
}

void SettingsToggleView::ToggleVibration(bool isOn)
{
    if (feedbackController)
        feedbackController->SetIsHapticEnabled(isOn);
    if (DataModel* data = dataModel.Get())
    {
        data->SetIsHapticEnabled(isOn);
        // A switch the player flipped must survive a crash straight after.
        data->Save();
    }
}

void SettingsToggleView::ToggleMusic(bool isOn)
{
    if (preferences)
    {
        // The stored number is the reverse of the switch: 0 when the sound is on, 1 when it is
        // off.
        preferences->SetInt(AudioManager::cOpenSoundKey, isOn ? 0 : 1);
        preferences->Save();
    }
    if (audioManager)
        audioManager->SetSound(isOn);
}

void SettingsToggleView::ToggleSecret(bool /*isOn*/)
{
    if (channelPlatform)
        channelPlatform->OpenPrivacyPolicy();
}

void SettingsToggleView::ToggleFeedback(bool /*isOn*/)
{
    if (mainScreen)
        mainScreen->ShowFeedback();
}

void SettingsToggleView::OnPointerDown()
{
    // Switching the toggle off with its event runs Show(false), which keeps toggle and panel in
    // step. IsOpen has also checked that the toggle is set.
    if (IsOpen())
        toggle->SetIsOn(false);
}

} // namespace DefaultNamespace

VL_REGISTER_COMPONENT(DefaultNamespace::SettingsToggleView);
