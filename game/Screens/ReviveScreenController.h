#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/core/Event.h"
#include "engine/ui/controls/Button.h"
#include "library/Miscellaneous/Controller/Timer.h"
#include "library/Miscellaneous/View/ProgressView.h"

#include <memory>

namespace Engine
{
class SignalBus;
}
namespace LibraryOrlix::Miscellaneous::Controller
{
class Timer;
}
namespace LibraryOrlix::Miscellaneous::View
{
class ProgressView;
}

namespace DefaultNamespace
{

class IChannelStatistics;
class QuorbitMediator;
class RetryScreenController;
struct Settings;

// Offered after a loss when a revive video is ready: the video button comes
// in with a ring that empties over `reviveRvDuration` real seconds, the
// decline button after `reviveShowNoThanksDelay`. Watching the video to the
// end revives the player; declining, a video not watched or the ring
// running out hands over to the retry screen, which morphs out of this
// one's words. Its timers run on real time: the loss has slowed the game.
class ReviveScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(ReviveScreenController)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;
    static constexpr const char* cVideoTag = "revive_video";
    static constexpr const char* cDeclineAd = "game_fail";

    Engine::Ref<Engine::Button> rvButton;
    Engine::Ref<Engine::Button> declineButton;
    Engine::Ref<LibraryOrlix::Miscellaneous::View::ProgressView> rvProgressView;
    // Nested screens: the video button with its ring, and the decline button.
    Engine::Ref<LibraryOrlix::Screens::Controller::ScreenController> rvScreenController;
    Engine::Ref<LibraryOrlix::Screens::Controller::ScreenController> buttonScreenController;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;
    Engine::Promise<> OnPostToggle(bool toggle, bool instantly) override;

    void OnRvClicked();
    void OnDeclineClicked();
    void OnRvExpired();
    void OnShowButtons();
    void OnRevive();
    void TransitionToRetryScreen();

    // The offer's time left, seconds of real time.
    float Remaining() const;
    const LibraryOrlix::Miscellaneous::Controller::Timer* CountdownTimer() const { return timer.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void SendStatistics(const char* event);

    std::shared_ptr<Engine::SignalBus> bus;
    std::shared_ptr<Settings> settings;
    Engine::Ref<QuorbitMediator> mediator;
    Engine::Ref<RetryScreenController> retryScreenController;
    std::shared_ptr<IChannelStatistics> statistics;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::Timer> timer;
    Engine::Ref<LibraryOrlix::Miscellaneous::Controller::Timer> delayShowButtonTimer;
    Engine::ScopedConnection mRvClicked;
    Engine::ScopedConnection mDeclineClicked;
    Engine::ScopedConnection mExpired;
    Engine::ScopedConnection mShowButtons;
};

} // namespace DefaultNamespace
