#pragma once

#include "engine/core/Event.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace Engine
{
class Injection;
class TweenManager;
} // namespace Engine

namespace DefaultNamespace
{

class PlayerAnimatorRelay;
class TimeScaleController;

// The freeze of an instant that sells a melee blow. An attack arms it; the
// next "OnSlomo" of the clips plays it once, even if the attack was cut
// short meanwhile, so each blow freezes once however many attacks started
// before it.
//
// It slows the game by a ceiling on the time-scale owner rather than by
// writing the scale: down to 0.05 over 0.025 s of real time, held 0.04 s,
// back up over 0.025 s of game time (each divided by the player's power),
// then lifted. Whatever scale the flows had set before or set meanwhile
// (the quit dialog's 0, the loss sliding down to 0.05, a revive's 1) is the
// one the game runs at afterwards. Without a time-scale owner (a preview, a
// bench) there is no freeze.
//
// Bound single in the player's context; dropping it mid-freeze lifts the
// ceiling, so an unloaded level never leaves the game slowed.
class HitStop
{
public:
    static constexpr float cScale = 0.05f;
    static constexpr float cEaseIn = 0.025f;
    static constexpr float cHold = 0.04f;
    static constexpr float cEaseOut = 0.025f;

    HitStop() = default;
    HitStop(std::shared_ptr<TimeScaleController> timeScale, std::shared_ptr<Engine::TweenManager> tweens);
    HitStop(const HitStop&) = delete;
    HitStop& operator=(const HitStop&) = delete;
    ~HitStop();

    void Inject(Engine::Injection& injection);

    // Listens to `relay`'s hit-stop events (the installer's player relay).
    void Listen(PlayerAnimatorRelay& relay);

    // The next blow freezes, at this power (durations are divided by it).
    void Arm(float power);
    bool IsArmed() const { return armed; }
    bool IsPlaying() const;

    // A blow: plays the freeze if armed, and disarms.
    void OnSlomo();
    // The freeze itself; a freeze already under way starts over from the
    // scale it has reached.
    void Play(float power);

private:
    void Stop();

    std::shared_ptr<TimeScaleController> timeScale;
    std::shared_ptr<Engine::TweenManager> tweens;
    Engine::Sequence down;
    Engine::Tween up;
    bool armed = false;
    float armedPower = 1.0f;
    Engine::ScopedConnection slomoConnection;
};

} // namespace DefaultNamespace
