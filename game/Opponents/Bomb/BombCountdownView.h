#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace Engine
{
class Text;
class TweenManager;
class UiImage;
} // namespace Engine

namespace DefaultNamespace
{

class AudioManager;

// The bomb countdown of the gameplay screen: a ring that drains and the
// whole seconds left, with the "time" tick once at each new number (3, 2,
// 1), started by a detonator pad (RemoteController::BeginTimer) and stopped
// when the player steps off (RemoteController::StopTimer). When it runs out
// it raises FinishTimer, which sets off the pads; a stopped countdown never
// does. It counts game time, so it slows with the game.
//
// The widget lives on the gameplay screen; it listens only while its object
// is active, so a hidden HUD starts no countdown.
class BombCountdownView final : public Engine::Component
{
    VL_COMPONENT(BombCountdownView)

public:
    static constexpr const char* cTickClip = "time";

    static Engine::Event<> FinishTimer;
    // Each whole second the countdown shows (3, 2, 1), as its tick plays:
    // the seconds left.
    static Engine::Event<int> CountdownTick;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Authored: the widget (ring and number) and the one-time bomb hint.
    Engine::Ref<Engine::GameObject> timer;
    Engine::Ref<Engine::UiImage> timerImg;
    Engine::Ref<Engine::Text> timerTxt;
    Engine::Ref<Engine::GameObject> bombTextGuide;

    float BoomTime() const { return boomTime; }
    bool IsCounting() const { return tween.IsActive(); }

    void SetTimer(float time);
    void StopTimer();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowWidget(bool show);
    void OnCount(float value, float time);
    void OnFinished();

    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<AudioManager> audioManager;
    float boomTime = 3.0f;
    int lastShownSecond = -1;
    Engine::Tween tween;
    Engine::ScopedConnection beginConnection;
    Engine::ScopedConnection stopConnection;
};

} // namespace DefaultNamespace
