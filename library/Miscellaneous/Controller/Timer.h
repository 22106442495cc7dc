#pragma once

#include "engine/core/Event.h"
#include "engine/promise/Promise.h"
#include "engine/scene/Component.h"

#include <optional>

namespace LibraryOrlix::Miscellaneous::Controller
{

// A reusable countdown: Play() returns a promise that resolves when
// Duration() seconds have been counted, then Finish is raised. Counting
// happens in the per-frame update, in game time (ScaledTime(), the default)
// or real time. States: idle; running (started and playing); paused
// (started, not playing). Every consumer gets its own timer.
class Timer final : public Engine::Component
{
    VL_COMPONENT(Timer)
public:
    static constexpr Engine::ETick cTicks = Engine::ETick::Update;

    Timer() = default;
    // Copies carry the authored settings only, never a run in progress.
    Timer(const Timer& other)
        : Engine::Component(other), duration(other.duration), scaledTime(other.scaledTime)
    {
    }

    void Reflect(Engine::FieldVisitor& visitor) override;

    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds; }
    float CurrentTime() const { return time; }
    bool IsPlaying() const { return playing; }
    bool ScaledTime() const { return scaledTime; }
    void SetScaledTime(bool scaled) { scaledTime = scaled; }

    // While playing: the promise of the current run. Otherwise a new run's
    // promise; it continues from the time counted so far (after a Pause, the
    // earlier run's promise stays pending for good). A Duration() <= 0
    // completes inside the call.
    Engine::Promise<> Play();
    // Running → paused, and back; nothing happens when idle.
    void Pause();
    void Resume();
    // Back to idle at time 0; the current promise stays pending.
    void Stop();
    // Back to idle at time 0, resolves the current promise, then raises
    // Finish. Only valid while that promise is pending (after Play(), also
    // when paused or stopped); otherwise reported, and nothing happens.
    void Complete();

    // Raised on completion, after the promise's continuations have run.
    Engine::Event<> Finish;

protected:
    void Update() override;

private:
    float duration = 0.0f;
    float time = 0.0f;
    bool started = false;
    bool playing = false;
    bool scaledTime = true;
    std::optional<Engine::Promise<>> promise;
};

} // namespace LibraryOrlix::Miscellaneous::Controller
