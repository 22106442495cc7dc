#pragma once

#include "library/Screens/Controller/ScreenController.h"

#include "engine/core/Event.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/tween/Tween.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/controls/Button.h"

#include <memory>

namespace Engine
{
class SignalBus;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

class QuorbitMediator;
class RetryScreenController;
struct Settings;

// Offered after a loss when a revive video is ready: watching it to the end
// revives the player; declining, closing the video early or letting the
// ring run out hands over to the retry screen.
class ReviveScreenController : public LibraryOrlix::Screens::Controller::ScreenController
{
    VL_COMPONENT(ReviveScreenController)

public:
    static constexpr const char* cVideoTag = "revive_video";

    Engine::Ref<Engine::Button> rvButton;
    Engine::Ref<Engine::Button> declineButton;
    Engine::Ref<Engine::UiImage> rvProgressView;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;
    Engine::Promise<> OnPreToggle(bool toggle, bool instantly) override;
    Engine::Promise<> OnPostToggle(bool toggle, bool instantly) override;

    void OnRvClicked();
    void OnDeclineClicked();
    // The offer's time left, seconds of real time.
    float Remaining() const { return *mRemaining; }

protected:
    void Awake() override;

private:
    void StopCountdown();
    void HandOverToRetry();

    std::shared_ptr<Engine::SignalBus> bus;
    std::shared_ptr<Engine::TweenManager> tweens;
    std::shared_ptr<Settings> settings;
    Engine::Ref<QuorbitMediator> mediator;
    Engine::Ref<RetryScreenController> retryScreenController;
    Engine::RuntimeOnly<float> mRemaining;
    Engine::RuntimeOnly<Engine::Tween> mCountdown;
    Engine::RuntimeOnly<bool> mDecided;
    Engine::ScopedConnection mRvClicked;
    Engine::ScopedConnection mDeclineClicked;
};

} // namespace DefaultNamespace
