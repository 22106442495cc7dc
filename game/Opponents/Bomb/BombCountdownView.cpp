/*
 * Shows the seconds left before a bomb goes off and tells the pads when they have run out.
 * BeginTimer leads to SetTimer, which starts a tween whose value is the remaining time; OnCount
 * draws each value and OnFinished raises FinishTimer. Meanwhile LateUpdate keeps the ring above
 * the bomb that FindBombToFollow chose. The tween itself is the counting state, so StopTimer ends
 * a countdown by killing it and can be called when none is running.
 */
#include "game/Opponents/Bomb/BombCountdownView.h"

#include "game/Opponents/Bomb/BombController.h"
#include "game/Opponents/Bomb/RemoteController.h"
#include "game/Presentation/AudioManager.h"
#include "game/Screens/ScreenAnchor.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(BombCountdownView);

Engine::Event<> BombCountdownView::FinishTimer;

void BombCountdownView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "timer", timer);
    Engine::Field(visitor, "timerImg", timerImg);
    Engine::Field(visitor, "timerTxt", timerTxt);
    Engine::Field(visitor, "bombTextGuide", bombTextGuide);
    Engine::Field(visitor, "followHeight", followHeight);
}

void BombCountdownView::Awake()
{
    // The place is recorded before LateUpdate can move the ring; RestPosition does nothing unless
    // this succeeded.
    if (Engine::RectTransform* ring = timer ? timer->GetComponent<Engine::RectTransform>() : nullptr)
    {
        authoredPosition = ring->AnchoredPosition();
        hasAuthoredPosition = true;
    }
}

void BombCountdownView::FindBombToFollow()
{
    followed = {};
    int id = 0;
    bool onPad = false;
    // The pad sets its flag before it raises BeginTimer, which is why the pad that started this
    // countdown can be recognized here. The first pad found with the player on it wins.
    for (RemoteController* pad : GetWorld().FindObjectsOfType<RemoteController>())
        if (pad->IsPlayerOnPad())
        {
            id = pad->ID;
            onPad = true;
            break;
        }
    if (!onPad)
        return;
    for (BombController* bomb : GetWorld().FindObjectsOfType<BombController>())
        if (bomb->ID == id)
        {
            Engine::GameObject* model = bomb->model.Get();
            // A bomb already gone off has nothing left to point at.
            if (model && !model->IsActiveInHierarchy())
                continue;
            // A bomb without a model is followed by its own object, and then there is no sign of
            // whether it has already gone off.
            followed = Engine::Ref<Engine::GameObject>(model ? model : &bomb->Owner());
            return;
        }
}

void BombCountdownView::RestPosition()
{
    if (Engine::RectTransform* ring = timer ? timer->GetComponent<Engine::RectTransform>() : nullptr;
        ring && hasAuthoredPosition)
        ring->SetAnchoredPosition(authoredPosition);
}

void BombCountdownView::LateUpdate()
{
    Engine::GameObject* bomb = followed.Get();
    Engine::RectTransform* ring = timer ? timer->GetComponent<Engine::RectTransform>() : nullptr;
    // IsCounting keeps the ring still once the tween has ended, even though OnFinished leaves the
    // followed bomb set.
    if (!bomb || !ring || !IsCounting())
        return;
    Engine::Transform* parentTransform = ring->GetTransform().Parent();
    Engine::RectTransform* parent =
        parentTransform ? parentTransform->Owner().GetComponent<Engine::RectTransform>() : nullptr;
    glm::vec2 local;
    if (!parent ||
        !ScreenAnchor::WorldToLocal(
            GetWorld(), bomb->GetTransform().Position() + glm::vec3(0, followHeight, 0), *parent, local))
    {
        // No parent rectangle, or no screen point for the bomb: the ring goes back to its authored
        // place for this frame and tries again on the next.
        RestPosition();
        return;
    }
    // Off screen the ring waits at the nearest edge rather than vanish.
    const glm::vec2 half = parent->Rect().size * 0.5f - ring->Rect().size * 0.5f - glm::vec2(cEdgeMargin);
    // Half the room left for the ring's centre. A parent 1080 wide and a ring 200 wide leave 540 -
    // 100 - 60 = 380 to each side. With no room left the bounds would be reversed, so the position
    // is then not clamped.
    if (half.x > 0.0f && half.y > 0.0f)
        local = glm::clamp(local, -half, half);
    ring->SetAnchoredPosition(local);
}

void BombCountdownView::Inject(Engine::Injection& injection)
{
    injection.Get(tweens);
    // Without the game's sound service (a test bench) the countdown is silent.
    injection.Optional(audioManager);
}

void BombCountdownView::OnEnable()
{
    beginConnection = RemoteController::BeginTimer.Subscribe([this](float time) { SetTimer(time); });
    stopConnection = RemoteController::StopTimer.Subscribe([this] { StopTimer(); });
    // Hidden until a pad asks for a countdown.
    ShowWidget(false);
}

void BombCountdownView::OnDisable()
{
    beginConnection.Disconnect();
    stopConnection.Disconnect();
    // Without this the tween could run out behind a disabled widget and still set off the pad.
    StopTimer();
}

void BombCountdownView::SetTimer(float time)
{
    // A new countdown replaces the running one; two tweens would otherwise both write to the ring.
    StopTimer();
    boomTime = time;
    // A countdown of no length, or of no number, would never run.
    if (!(time > 0.0f) || !std::isfinite(time))
        return;
    ShowWidget(true);
    FindBombToFollow();
    // No real second equals -1, so the first number shown also ticks.
    lastShownSecond = -1;
    // Runs from time down to 0 over that same time with linear easing, so the value is the
    // remaining seconds and needs no conversion.
    tween =
        tweens->FromTo<float>([this, time](const float& value) { OnCount(value, time); }, time, 0.0f, time)
            .SetEase(Engine::EEase::Linear)
            .OnComplete([this] { OnFinished(); });
    // Draws the full time at once instead of waiting for the tween's first update.
    OnCount(time, time);
}

void BombCountdownView::OnCount(float value, float time)
{
    boomTime = value;
    if (timerImg.IsValid())
        timerImg->SetFillAmount(boomTime / time);
    // Rounded up so a number stays until its second has passed: 2.1 left still shows 3. Zero is
    // reached only at the very end, and the test below keeps it from ticking.
    const int second = static_cast<int>(std::ceil(boomTime));
    if (timerTxt.IsValid())
        timerTxt->SetText(std::to_string(second));
    if (second > 0 && second != lastShownSecond)
    {
        lastShownSecond = second;
        if (audioManager.IsValid())
            audioManager->PlayAudioClip(cTickClip, 1.0f, 1.0f, false, false, 0.0f);
    }
}

void BombCountdownView::OnFinished()
{
    // The widget is put away before the event, because the pad's answer, blast included, runs
    // inside that call.
    ShowWidget(false);
    if (bombTextGuide.IsValid())
        bombTextGuide->SetActive(false);
    FinishTimer.Invoke();
}

void BombCountdownView::StopTimer()
{
    tween.Kill();
    ShowWidget(false);
    followed = {};
    RestPosition();
}

void BombCountdownView::ShowWidget(bool show)
{
    if (timer.IsValid())
        timer->SetActive(show);
    if (timerImg.IsValid())
        timerImg->SetFillAmount(1.0f);
    // The text is cleared only when hiding; on showing, OnCount writes the number right after.
    if (timerTxt.IsValid() && !show)
        timerTxt->SetText("");
}

} // namespace DefaultNamespace
