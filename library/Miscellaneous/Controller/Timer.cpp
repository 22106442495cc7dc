#include "library/Miscellaneous/Controller/Timer.h"

#include "engine/core/Assert.h"
#include "engine/scene/World.h"

namespace LibraryOrlix::Miscellaneous::Controller
{

void Timer::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "duration", duration);
    Engine::Field(visitor, "scaledTime", scaledTime);
}

Engine::Promise<> Timer::Play()
{
    if (!playing)
    {
        promise.emplace();
        // Keep a handle: completing may run continuations that Play again.
        Engine::Promise<> run = *promise;
        if (duration <= 0.0f)
        {
            Complete();
            return run;
        }
        started = true;
        playing = true;
    }
    return *promise;
}

void Timer::Pause()
{
    if (started)
        playing = false;
}

void Timer::Resume()
{
    if (started)
        playing = true;
}

void Timer::Stop()
{
    time = 0.0f;
    started = false;
    playing = false;
}

void Timer::Complete()
{
    if (!VL_VERIFY(promise.has_value(), "Timer on \"{}\" completed before Play() created its promise",
                   Owner().Name()))
        return;
    // An idle timer whose run has settled has nothing left to complete (a
    // skip pressed after the time ran out): its Finish was raised already.
    if (!VL_VERIFY(promise->IsPending(), "Timer on \"{}\" completed again: its run already finished",
                   Owner().Name()))
        return;
    time = 0.0f;
    started = false;
    playing = false;
    // A copy: a continuation may start the next run, which replaces the member.
    Engine::Promise<> run = *promise;
    run.Resolve();
    Finish.Invoke();
}

void Timer::Update()
{
    if (!playing)
        return;
    const Engine::Time& clock = GetWorld().GetTime();
    time += scaledTime ? clock.DeltaTime() : clock.UnscaledDeltaTime();
    if (time >= duration)
        Complete();
}

} // namespace LibraryOrlix::Miscellaneous::Controller
