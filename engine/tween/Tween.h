#pragma once

#include "engine/tween/ELoop.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenTarget.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine
{

class AnimationCurve;
class Tween;
class Sequence;

namespace Detail
{
class TweenCore;

// Manager (slot and generation), slot in that manager, generation of the
// slot. All zero is "no tween".
struct TweenId
{
    std::uint32_t manager = 0;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const TweenId&, const TweenId&) = default;
};

TweenCore* ResolveTween(TweenId id);
// Like ResolveTween, but reports the misuse when the tween is gone.
TweenCore* ResolveForSetup(TweenId id, const char* what);
void SetEase(TweenId id, Easing easing);
void SetLoops(TweenId id, int loops, ELoop type);
void SetDelay(TweenId id, float seconds);
void SetUnscaled(TweenId id, bool unscaled);
void SetLink(TweenId id, TweenTarget target);
void SetCallback(TweenId id, int which, std::function<void()> callback);
std::function<void()> GetCompletionCallback(TweenId id);
void Kill(TweenId id, bool complete);
void SetPaused(TweenId id, bool paused);
bool IsPlaying(TweenId id);
float GetDuration(TweenId id, bool includeLoops);
float GetElapsed(TweenId id, bool includeLoops);

enum ECallback : int
{
    cOnComplete,
    cOnUpdate,
    cOnKill,
    cOnStepComplete,
};
} // namespace Detail

// A handle to a running tween (or sequence): copyable, cheap, never dangling.
// Once the tween has finished or been killed, or has been put into a
// sequence, the handle is simply invalid: queries answer "not active",
// Kill/Complete/Pause/Play do nothing, and setting options reports a misuse.
// Setters return the handle so options chain:
//     tweens.To(...).SetEase(EEase::InOutSine).SetLoops(-1, ELoop::Yoyo);
template <class Self>
class BasicTween
{
public:
    BasicTween() = default;

    bool IsActive() const { return Detail::ResolveTween(mId) != nullptr; }
    explicit operator bool() const { return IsActive(); }
    // Active and not paused (a tween still waiting out its delay is playing).
    bool IsPlaying() const { return Detail::IsPlaying(mId); }

    // Options: set them right after creation. Easing and callbacks may also
    // change while the tween runs; loops and delay only before it begins.
    Self& SetEase(Easing easing)
    {
        Detail::SetEase(mId, std::move(easing));
        return self();
    }
    Self& SetEase(EEase ease, float overshoot)
    {
        Detail::SetEase(mId, Easing(ease, overshoot));
        return self();
    }
    // An authored curve as the easing (see Easing::FromCurve).
    Self& SetEase(std::shared_ptr<const AnimationCurve> curve)
    {
        Detail::SetEase(mId, Easing::FromCurve(std::move(curve)));
        return self();
    }
    // `loops` plays in total (1 = once); -1 repeats until killed. Yoyo plays
    // every second loop backwards, so an odd count ends at the end value and
    // an even count back at the start.
    Self& SetLoops(int loops, ELoop type = ELoop::Restart)
    {
        Detail::SetLoops(mId, loops, type);
        return self();
    }
    // Waited once, before the first loop; the start value is read after it.
    Self& SetDelay(float seconds)
    {
        Detail::SetDelay(mId, seconds);
        return self();
    }
    // Runs on real time, untouched by the game's time scale (pause, slow
    // motion). Inside a sequence only the sequence's setting counts.
    Self& SetUnscaled(bool unscaled = true)
    {
        Detail::SetUnscaled(mId, unscaled);
        return self();
    }
    // Binds the tween to a target: it dies silently with it and is found by
    // TweenManager::KillTweensOf. The transform helpers bind their object.
    Self& SetLink(TweenTarget target)
    {
        Detail::SetLink(mId, std::move(target));
        return self();
    }

    // Callbacks replace any earlier one of the same kind. They run on the
    // main thread inside TweenManager::Update (or inside Kill/Complete) and
    // may create and kill tweens, this one included.
    // OnComplete: the last loop ended (or Kill(true)); then OnKill.
    Self& OnComplete(std::function<void()> callback)
    {
        Detail::SetCallback(mId, Detail::cOnComplete, std::move(callback));
        return self();
    }
    // After every change of the value.
    Self& OnUpdate(std::function<void()> callback)
    {
        Detail::SetCallback(mId, Detail::cOnUpdate, std::move(callback));
        return self();
    }
    // When the tween leaves the manager by completion or by Kill; not when it
    // dies with its target (no callback runs into a destroyed object).
    Self& OnKill(std::function<void()> callback)
    {
        Detail::SetCallback(mId, Detail::cOnKill, std::move(callback));
        return self();
    }
    // At the end of every loop, the last one included.
    Self& OnStepComplete(std::function<void()> callback)
    {
        Detail::SetCallback(mId, Detail::cOnStepComplete, std::move(callback));
        return self();
    }
    // The current completion callback (empty if none), so that a helper can
    // wrap it.
    std::function<void()> CompletionCallback() const { return Detail::GetCompletionCallback(mId); }

    // Without `complete` the tween stops where it is and OnComplete never
    // runs. With it, the tween first jumps to its end value (an endless one
    // to the end of its current loop) and runs OnComplete. OnKill runs in
    // both cases.
    void Kill(bool complete = false) const { Detail::Kill(mId, complete); }
    void Complete() const { Detail::Kill(mId, true); }
    void Pause() const { Detail::SetPaused(mId, true); }
    void Play() const { Detail::SetPaused(mId, false); }

    // One loop, or all loops (infinite when endless); 0 when not active.
    float Duration(bool includeLoops = true) const { return Detail::GetDuration(mId, includeLoops); }
    // Time played since the delay ran out: within the current loop, or in
    // total. 0 when not active.
    float Elapsed(bool includeLoops = true) const { return Detail::GetElapsed(mId, includeLoops); }

    // Forgets the tween (does not kill it).
    void Reset() { mId = {}; }
    Detail::TweenId Id() const { return mId; }

    friend bool operator==(const BasicTween& a, const BasicTween& b) { return a.mId == b.mId; }

protected:
    explicit BasicTween(Detail::TweenId id) : mId(id) {}
    Self& self() { return static_cast<Self&>(*this); }

    Detail::TweenId mId;
};

class Tween : public BasicTween<Tween>
{
public:
    Tween() = default;

private:
    friend class TweenManager;
    friend class Sequence;
    explicit Tween(Detail::TweenId id) : BasicTween(id) {}
};

} // namespace Engine
