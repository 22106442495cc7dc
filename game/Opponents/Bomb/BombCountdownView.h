#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/vec2.hpp>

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
// is active, so a hidden HUD starts no countdown. While it counts, the ring
// hangs over the bomb the pad sets off (kept inside the screen's margins),
// so the player sees what is about to blow; with no bomb in view it stays
// at its authored place.
class BombCountdownView final : public Engine::Component
{
    VL_COMPONENT(BombCountdownView)

public:
    static constexpr Engine::ETick cTicks = Engine::ETick::LateUpdate;
    // Canvas units kept free between the ring and the screen's edges.
    static constexpr float cEdgeMargin = 60.0f;

    static constexpr const char* cTickClip = "time";

    static Engine::Event<> FinishTimer;

    void Reflect(Engine::FieldVisitor& visitor) override;
    void Inject(Engine::Injection& injection) override;

    // Authored: the widget (ring and number) and the one-time bomb hint.
    Engine::Ref<Engine::GameObject> timer;
    Engine::Ref<Engine::UiImage> timerImg;
    Engine::Ref<Engine::Text> timerTxt;
    Engine::Ref<Engine::GameObject> bombTextGuide;
    // Metres above the bomb where the ring hangs.
    float followHeight = 1.6f;

    float BoomTime() const { return boomTime; }
    bool IsCounting() const { return tween.IsActive(); }
    // The bomb the ring follows (none: it stands at its authored place).
    Engine::GameObject* FollowedBomb() const { return followed.Get(); }

    void SetTimer(float time);
    void StopTimer();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowWidget(bool show);
    void OnCount(float value, float time);
    void OnFinished();
    void FindBombToFollow();
    void RestPosition();

    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Ref<AudioManager> audioManager;
    float boomTime = 3.0f;
    int lastShownSecond = -1;
    Engine::Tween tween;
    Engine::Ref<Engine::GameObject> followed;
    glm::vec2 authoredPosition{0.0f};
    bool hasAuthoredPosition = false;
    Engine::ScopedConnection beginConnection;
    Engine::ScopedConnection stopConnection;
};

} // namespace DefaultNamespace
