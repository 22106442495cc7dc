#include "game/Player/HitStop.h"

#include "game/Player/PlayerAnimatorRelay.h"
#include "game/Session/TimeScaleController.h"

#include "engine/container/Container.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace DefaultNamespace
{

HitStop::HitStop(std::shared_ptr<TimeScaleController> timeScaleOwner,
                 std::shared_ptr<Engine::TweenManager> tweenManager)
    : timeScale(std::move(timeScaleOwner)), tweens(std::move(tweenManager))
{
}

HitStop::~HitStop()
{
    Stop();
}

void HitStop::Inject(Engine::Injection& injection)
{
    injection.Optional(timeScale);
    injection.Optional(tweens);
}

void HitStop::Listen(PlayerAnimatorRelay& relay)
{
    slomoConnection = relay.Slomo.Subscribe([this] { OnSlomo(); });
}

void HitStop::Arm(float power)
{
    armed = true;
    armedPower = power;
}

bool HitStop::IsPlaying() const
{
    return down.IsActive() || up.IsActive();
}

void HitStop::OnSlomo()
{
    if (!armed)
        return;
    armed = false;
    Play(armedPower);
}

void HitStop::Play(float power)
{
    if (!timeScale || !tweens)
        return;
    // A power of no number or not above 0 would make the freeze endless.
    if (!std::isfinite(power) || power <= 0.0f)
        power = 1.0f;
    down.Kill();
    up.Kill();
    TimeScaleController* owner = timeScale.get();
    auto ceiling = [owner]
    { return owner->HasCeiling() ? std::min(owner->Scale(), owner->Ceiling()) : owner->Scale(); };
    auto setCeiling = [owner](const float& value) { owner->SetCeiling(value); };
    // Real time on the way down and for the hold: the game clock is what is
    // being stopped. The way back up runs on game time, so it is felt as a
    // short ramp rather than a snap.
    down = tweens->CreateSequence();
    down.Append(tweens->To<float>(ceiling, setCeiling, cScale, cEaseIn / power))
        .AppendInterval(cHold / power)
        .SetUnscaled()
        .OnComplete(
            [this, ceiling, setCeiling, power]
            {
                up = tweens->To<float>(ceiling, setCeiling, 1.0f, cEaseOut / power)
                         .OnComplete([this] { timeScale->ClearCeiling(); });
            });
}

void HitStop::Stop()
{
    down.Kill();
    up.Kill();
    if (timeScale && timeScale->HasCeiling())
        timeScale->ClearCeiling();
}

} // namespace DefaultNamespace
