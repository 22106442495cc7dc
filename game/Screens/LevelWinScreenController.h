#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/LocalizedText.h"
#include "engine/ui/text/Text.h"

#include <memory>

namespace Engine
{
class Container;
class GameObject;
class Localization;
class SignalBus;
} // namespace Engine
namespace LibraryOrlix::LevelManagement::Controller
{
class AbstractLevelManagementController;
}
namespace LibraryOrlix::Screens::Controller
{
class ScreenElementController;
}

namespace DefaultNamespace
{

class CurrencyCounterScreenElementController;
class CurrencyEarnView;
class CurrencyRvButton;
class DataModel;
class IChannelPlatform;
class IChannelStatistics;
class QuorbitMediator;
namespace Game::Scripts
{
class CurrencyController;
}

// Shown when a level is won: the title with the level's number, the coins
// earned counting up, and the next button. When the level paid a bonus and
// a video is ready, the triple-reward button comes first and the next
// button only 1.3 s later; watching the video pays the coins three times
// over (the balance first, then the coins fly from the middle of the screen
// to the wallet) and continues.
class LevelWinScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(LevelWinScreenController)

public:
    static constexpr const char* cVideoTag = "level_win_mfzs";
    static constexpr const char* cCaption = "点击继续";
    static constexpr const char* cCaptionKey = "WinScreen/Caption";
    static constexpr const char* cMoreGamesChannel = "oppo";
    static constexpr float cShowNormalButtonDelay = 1.3f;
    static constexpr int cMultiplier = 3;

    Engine::Ref<Engine::LocalizedText> title;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<CurrencyCounterScreenElementController> currencyCounterScreenElementController;
    Engine::Ref<Engine::GameObject> moreGameBtn;
    Engine::Ref<Engine::GameObject> threebleBtn;
    Engine::Ref<CurrencyRvButton> currencyRvButton;
    Engine::Ref<LibraryOrlix::Screens::Controller::ScreenElementController> rvScreenElementController;
    Engine::Ref<Engine::GameObject> ChooseBtn;
    Engine::Ref<Engine::GameObject> Choose;
    Engine::Ref<Engine::Text> txt;
    Engine::Ref<Engine::RectTransform> loadMsg;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;

    // The reward was multiplied by a rewarded video on this showing.
    bool WasRvSuccesfullyUsed() const { return wasRvSuccesfullyUsed; }
    void SetWasRvSuccesfullyUsed(bool value) { wasRvSuccesfullyUsed = value; }
    bool ShowEarnedText() const;
    void SetShowEarnedText(bool value);
    bool IfVideo() const { return ifVideo; }
    int AddCurrency() const { return addCurrency; }

    void OnNextClicked();
    void OnThreebleClick();
    void ShowNormalBtn();
    void MoreGameClick();
    void OnRvClicked() {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SendStatistics(const char* event);
    void ShowNextButton(bool visible, bool animate);
    void CancelShowNormalBtn();

    std::shared_ptr<Engine::SignalBus> bus;
    Engine::Ref<LibraryOrlix::LevelManagement::Controller::AbstractLevelManagementController> levels;
    Engine::Ref<QuorbitMediator> mediator;
    std::shared_ptr<Game::Scripts::CurrencyController> currencyController;
    Engine::Ref<CurrencyEarnView> currencyEarnView;
    Engine::Ref<DataModel> dataModel;
    Engine::Ref<IChannelPlatform> channelPlatform;
    std::shared_ptr<IChannelStatistics> statistics;
    std::shared_ptr<Engine::Localization> localization;
    Engine::Container* diContainer = nullptr;
    bool wasRvSuccesfullyUsed = false;
    bool ifVideo = true;
    int addCurrency = 0;
    Engine::ScopedConnection mNextClicked;
    Engine::ScopedConnection mThreebleClicked;
    Engine::ScopedConnection mMoreGamesClicked;
};

} // namespace DefaultNamespace
