#include "game/Opponents/Bomb/BombCountdownView.h"

#include "game/Opponents/Bomb/RemoteController.h"
#include "game/Presentation/AudioManager.h"

#include "engine/container/Container.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/UiImage.h"
#include "engine/ui/text/Text.h"

#include <cmath>
#include <string>

namespace DefaultNamespace
{

VL_REGISTER_COMPONENT(BombCountdownView);

Engine::Event<> BombCountdownView::FinishTimer;
Engine::Event<int> BombCountdownView::CountdownTick;

void BombCountdownView::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "timer", timer);
    Engine::Field(visitor, "timerImg", timerImg);
    Engine::Field(visitor, "timerTxt", timerTxt);
    Engine::Field(visitor, "bombTextGuide", bombTextGuide);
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
    ShowWidget(false);
}

void BombCountdownView::OnDisable()
{
    beginConnection.Disconnect();
    stopConnection.Disconnect();
    StopTimer();
}

void BombCountdownView::SetTimer(float time)
{
    StopTimer();
    boomTime = time;
    // A countdown of no length, or of no number, would never run.
    if (!(time > 0.0f) || !std::isfinite(time))
        return;
    ShowWidget(true);
    lastShownSecond = -1;
    tween =
        tweens->FromTo<float>([this, time](const float& value) { OnCount(value, time); }, time, 0.0f, time)
            .SetEase(Engine::EEase::Linear)
            .OnComplete([this] { OnFinished(); });
    OnCount(time, time);
}

void BombCountdownView::OnCount(float value, float time)
{
    boomTime = value;
    if (timerImg.IsValid())
        timerImg->SetFillAmount(boomTime / time);
    const int second = static_cast<int>(std::ceil(boomTime));
    if (timerTxt.IsValid())
        timerTxt->SetText(std::to_string(second));
    if (second > 0 && second != lastShownSecond)
    {
        lastShownSecond = second;
        if (audioManager.IsValid())
            audioManager->PlayAudioClip(cTickClip, 1.0f, 1.0f, false, false, 0.0f);
        CountdownTick.Invoke(second);
    }
}

void BombCountdownView::OnFinished()
{
    ShowWidget(false);
    if (bombTextGuide.IsValid())
        bombTextGuide->SetActive(false);
    FinishTimer.Invoke();
}

void BombCountdownView::StopTimer()
{
    tween.Kill();
    ShowWidget(false);
}

void BombCountdownView::ShowWidget(bool show)
{
    if (timer.IsValid())
        timer->SetActive(show);
    if (timerImg.IsValid())
        timerImg->SetFillAmount(1.0f);
    if (timerTxt.IsValid() && !show)
        timerTxt->SetText("");
}

} // namespace DefaultNamespace
