#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/core/Event.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/LocalizedText.h"

#include <memory>

namespace Engine
{
class GameObject;
class SignalBus;
} // namespace Engine
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}

namespace DefaultNamespace
{

class AudioManager;
class CareerMenuButtons;
class DataModel;
class IChannelPlatform;
class WorldProgressView;

// The main menu: the title (the channel's own art on "huawei"), the level
// label, the world progress bar, the play button, the upgrade and settings
// buttons, and the career and skin buttons with their red dots (kept by
// CareerMenuButtons, which this screen asks to check them again).
class MainScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(MainScreenController)

public:
    static constexpr const char* cHuaweiChannel = "huawei";
    static constexpr float cMusicVolume = 0.75f;

    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<Engine::LocalizedText> levelText;
    Engine::Ref<WorldProgressView> worldProgressView;
    Engine::Ref<CareerMenuButtons> careerMenuButtons;
    // The channel's cross-promotion item, shown only where the channel has one.
    Engine::Ref<Engine::GameObject> pushItem;
    Engine::Ref<Engine::GameObject> feedbackObj;
    Engine::Ref<Engine::GameObject> huaweiTitle;
    Engine::Ref<Engine::GameObject> normalTitle;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;

    // A tap while the menu is still coming in or going out is dropped: the
    // session would refuse to hide a screen mid-animation, and the level
    // start would be reported twice.
    void OnPlayClicked();
    void ShowPushItem(bool visible);
    void ShowFeedback();
    void ShowCareerScreen();
    void ShowChangeSkin();
    void CheckCareerRed();
    void CheckSkinRed();
    void OnCurrencyChange(int currency);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowChannelTitle();

    std::shared_ptr<Engine::SignalBus> bus;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController> levels;
    Engine::Ref<DataModel> dataModel;
    Engine::Ref<AudioManager> audioManager;
    Engine::Ref<IChannelPlatform> channelPlatform;
    Engine::ScopedConnection mPlayClicked;
    Engine::ScopedConnection mCurrency;
};

} // namespace DefaultNamespace
