#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Engine
{

// What a suspended routine is waiting for.
struct RoutineWait
{
    enum class EKind
    {
        None,
        Frames,
        Until,
        ScaledSeconds,
        UnscaledSeconds,
        EndOfFrame,
    };

    EKind kind = EKind::None;
    std::uint64_t frames = 0;     // Frames: resume once this many frames have begun since the wait
    std::uint64_t sinceFrame = 0; // frame count when the wait began
    double seconds = 0.0;         // *Seconds: duration
    double since = 0.0;           // *Seconds: clock reading when the wait began
    std::function<bool()> condition;
};

// A multi-frame routine, written as a C++20 coroutine returning Routine and
// started on a component with Component::StartRoutine. Its first step runs
// synchronously inside StartRoutine, up to the first co_await:
//
//   Engine::Routine Blink(Light& light) {
//       for (int i = 0; i < 3; ++i) { light.Toggle(); co_await Engine::WaitSeconds(0.2f); }
//   }
//
// A Routine object owns the coroutine until it is handed to the scheduler.
class Routine
{
public:
    struct promise_type
    {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : mHandle(handle) {}
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other)
        {
            if (mHandle)
                mHandle.destroy();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (mHandle)
            mHandle.destroy();
    }

    Handle Release() { return std::exchange(mHandle, {}); }

private:
    Handle mHandle;
};

namespace Detail
{
// Records the wait in the routine's promise and suspends; the scheduler
// fills in the start readings and resumes it when the wait is over.
struct WaitAwaiter
{
    RoutineWait wait;
    bool ready = false;

    bool await_ready() const noexcept { return ready; }
    void await_suspend(Routine::Handle handle) noexcept { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace Detail

// Resumes in the routine step of the next frame.
Detail::WaitAwaiter WaitNextFrame();
// Resumes `frames` frames later; 0 or less does not suspend at all.
Detail::WaitAwaiter WaitFrames(int frames);
// Tested at once (true: no suspension), then once per frame.
Detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
Detail::WaitAwaiter WaitWhile(std::function<bool()> condition);
// Game time (scaled; paused at time scale 0) or real time.
Detail::WaitAwaiter WaitSeconds(float seconds);
Detail::WaitAwaiter WaitSecondsUnscaled(float seconds);
// Resumes at the end of the current frame, after late updates and tweens.
Detail::WaitAwaiter WaitEndOfFrame();

// Anything that finishes later (a scene load): polled once per frame.
class AsyncOperation
{
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    virtual float Progress() const = 0;
};
Detail::WaitAwaiter WaitFor(std::shared_ptr<const AsyncOperation> operation);

} // namespace Engine
