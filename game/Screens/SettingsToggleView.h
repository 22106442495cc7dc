#pragma once

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/EEase.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace Engine
{
class Button;
class GameObject;
class Preferences;
class RectTransform;
class Toggle;
class TweenManager;
} // namespace Engine
namespace LibraryOrlix::Miscellaneous::Controller
{
class FeedbackController;
class TouchEventProvider;
} // namespace LibraryOrlix::Miscellaneous::Controller

namespace DefaultNamespace
{

class AudioManager;
class DataModel;
class IChannelPlatform;
class MainScreenController;

// The menu's settings button and the panel that drops down under it: the
// music and vibration switches (each stored at once), the privacy policy,
// and the feedback button on the channel that wants one. Any touch on the
// play area while the panel is open slides it shut.
class SettingsToggleView final : public Engine::Component
{
    VL_COMPONENT(SettingsToggleView)

public:
    // The open/closed state of the panel (on this object).
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::TouchEventProvider> touchEventProvider;
    Engine::Ref<Engine::RectTransform> options;
    float onAnchorPosition = 0.0f;
    float offAnchorPosition = 0.0f;
    float duration = 0.25f;
    Engine::EEase ease = Engine::EEase::OutBack;
    Engine::Ref<Engine::GameObject> feedbackBtn;
    // The panel is authored with the feedback row; without it the panel is
    // this much shorter.
    float feedbackRowHeight = 0.0f;
    // The switches and buttons inside the panel.
    Engine::Ref<Engine::Toggle> musicToggle;
    Engine::Ref<Engine::Toggle> vibrationToggle;
    Engine::Ref<Engine::Button> privacyButton;
    Engine::Ref<Engine::Button> feedbackButton;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    void Show(bool isOn);
    void Show(bool isOn, bool animate);
    void ToggleVibration(bool isOn);
    void ToggleMusic(bool isOn);
    void ToggleSecret(bool isOn);
    void ToggleFeedback(bool isOn);
    void ShowGdprSettings() {}
    void OnPointerDown();

    bool IsOpen() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool IsFeedbackChannel() const;

    Engine::Ref<DataModel> dataModel;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::FeedbackController> feedbackController;
    Engine::Ref<AudioManager> audioManager;
    Engine::Ref<IChannelPlatform> channelPlatform;
    Engine::Ref<MainScreenController> mainScreen;
    std::shared_ptr<Engine::Preferences> preferences;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::RuntimeOnly<Engine::Tween> mSlide;
    Engine::RuntimeOnly<float, -1> mPanelHeight;
    Engine::ScopedConnection mToggled;
    Engine::ScopedConnection mTouched;
    Engine::ScopedConnection mMusic;
    Engine::ScopedConnection mVibration;
    Engine::ScopedConnection mPrivacy;
    Engine::ScopedConnection mFeedback;
};

} // namespace DefaultNamespace
