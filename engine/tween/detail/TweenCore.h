#pragma once

#include "engine/tween/ELoop.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenTarget.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine
{
class TweenManager;
}

namespace Engine::Detail
{

// Shared so that a callback being run stays alive while it replaces itself.
using TweenCallback = std::shared_ptr<const std::function<void()>>;

inline TweenCallback MakeTweenCallback(std::function<void()> callback)
{
    return callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
}

// Frame deltas summed in float fall short of round times (60 x 1/60 is
// 0.9999997, 30 x 0.01 is 0.2999999): a play within this many seconds of a
// boundary (its end, a loop's end, a step or callback of a sequence) is at
// it, so a one-second tween finishes on the sixtieth frame, not one late.
inline constexpr float cTimeSnap = 1e-5f;

enum ESeekFlags : std::uint8_t
{
    cSeekNormal = 0,
    // Teleport (restart of a loop, rewind): no callbacks of nested steps.
    cSeekJump = 1 << 0,
    // The first move of a play: things placed exactly at its start happen.
    cSeekIncludeFrom = 1 << 1,
};

// One running tween or sequence: the time model shared by every kind.
// Position is the time since the play started (delay excluded), in
// [0, loops x duration]; each loop maps onto local time [0, duration],
// backwards on the odd loops of a yoyo. Kinds only say what a local time
// means (Seek).
//
// Callbacks may kill or create tweens, this one included: after each call
// the core checks whether it (or the sequence it belongs to) died and stops.
class TweenCore
{
public:
    virtual ~TweenCore() = default;
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Configuration.
    float duration = 0.0f;
    int loops = 1; // -1: endless
    ELoop loopType = ELoop::Restart;
    float delay = 0.0f;
    Easing easing;
    bool unscaled = false;
    bool paused = false;
    TweenTarget target;
    TweenCallback onComplete;
    TweenCallback onUpdate;
    TweenCallback onKill;
    TweenCallback onStepComplete;

    // Bookkeeping of the manager and of an enclosing sequence.
    TweenManager* manager = nullptr;
    TweenCore* parent = nullptr;
    std::uint32_t slot = 0;
    bool dead = false;
    // Nested in a sequence whose step found the target gone: left alone.
    bool skipped = false;
    // Inside Kill(complete): a callback on the way asking again is ignored.
    bool completing = false;

    bool IsEndless() const { return loops < 0; }
    bool HasStarted() const { return mStarted; }
    float Position() const { return static_cast<float>(mPosition); }
    float DelayElapsed() const { return static_cast<float>(mDelayElapsed); }
    // Loops x duration (infinite for endless tweens), and that plus delay.
    float LoopsDuration() const;
    float FullDuration() const { return delay + LoopsDuration(); }
    // The top-level tween this one belongs to has been killed or finished.
    bool Stopped() const;

    // Captures start values on the first call.
    void Startup();
    // Top-level play: counts the delay down, then moves on by `dt`. Returns
    // true when the last loop ended in this call.
    bool Advance(float dt);
    // Moves to `position`, firing update and loop callbacks unless silent.
    // Returns true when it arrived at the end of the last loop in this call.
    bool GotoPosition(double position, bool silent = false);
    // The end of the last loop, or of the current loop for an endless tween
    // (which is then treated as having that many loops). Starts the tween if
    // it had not started. Returns true when it arrived.
    bool GotoEnd();

    // A tween of no length is at its end as soon as it moved once; a sequence
    // passing it again (the next loop) lets it arrive again.
    void Rearm() { mEverMoved = false; }

    // Runs a callback; returns false when the tween stopped meanwhile.
    bool Fire(const TweenCallback& callback) const;
    // Announces the end of the tween (and of nested tweens) via onKill.
    virtual void FireKilled();

protected:
    virtual void OnStartup() {}
    // Moves local time from `from` to `to` (each in [0, duration]).
    virtual void Seek(float from, float to, std::uint8_t flags) = 0;

private:
    int LoopIndex(double position) const;
    float LocalTime(double position, int loop) const;
    float LoopStart(int loop) const;
    float LoopEnd(int loop) const;
    bool IsBackwardLoop(int loop) const { return loopType == ELoop::Yoyo && (loop & 1) != 0; }

    // Double: summing thousands of frame deltas must not drift.
    double mPosition = 0.0;
    double mDelayElapsed = 0.0;
    bool mStarted = false;
    bool mEverMoved = false;
};

} // namespace Engine::Detail
