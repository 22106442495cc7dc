/*
 * Plays a timeline of nested tweens and callbacks kept in one vector sorted by start time. Edits
 * are accepted only until play begins; after that Seek, reached through GotoPosition, maps the
 * time span through the sequence's own easing and walks the steps in the direction of play. A step
 * is handled as a callback, an instant step or a step with length. The walk ends as soon as the
 * root tween is dead, since a callback may kill it.
 */
#include "engine/tween/detail/SequenceCore.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <utility>

namespace Engine::Detail
{

SequenceCore::SequenceCore()
{
    easing = Easing(EEase::Linear);
}

bool SequenceCore::CanEdit() const
{
    return VL_VERIFY(!HasStarted() && !dead,
                     "A sequence cannot be changed once it has begun playing; build it in one go");
}

bool SequenceCore::Insert(float at, std::unique_ptr<TweenCore> tween)
{
    if (!CanEdit())
        return false;
    at = std::max(at, 0.0f);
    // The parent link lets Stopped() in the nested tween climb to the root sequence.
    tween->parent = this;
    tween->manager = manager;
    const float end = at + tween->FullDuration();
    Step step;
    step.start = at;
    step.tween = std::move(tween);
    // Keep the steps ordered by start; equal starts stay in insertion order.
    auto position = std::upper_bound(mSteps.begin(), mSteps.end(), at,
                                     [](float time, const Step& other) { return time < other.start; });
    mSteps.insert(position, std::move(step));
    duration = std::max(duration, end);
    mLastStart = at;
    return true;
}

bool SequenceCore::InsertCallback(float at, TweenCallback callback)
{
    if (!CanEdit())
        return false;
    at = std::max(at, 0.0f);
    Step step;
    step.start = at;
    step.callback = std::move(callback);
    auto position = std::upper_bound(mSteps.begin(), mSteps.end(), at,
                                     [](float time, const Step& other) { return time < other.start; });
    mSteps.insert(position, std::move(step));
    duration = std::max(duration, at);
    mLastStart = at;
    return true;
}

bool SequenceCore::AppendInterval(float seconds)
{
    if (!CanEdit())
        return false;
    // The old end becomes the join point: with length 2, an interval of 1 gives LastStart 2 and
    // length 3, so a joined step runs alongside the interval.
    mLastStart = duration;
    duration += std::max(seconds, 0.0f);
    return true;
}

bool SequenceCore::PrependInterval(float seconds)
{
    if (!CanEdit())
        return false;
    seconds = std::max(seconds, 0.0f);
    // Shifting all starts by the same amount keeps the vector sorted.
    for (Step& step : mSteps)
        step.start += seconds;
    mLastStart += seconds;
    duration += seconds;
    return true;
}

float SequenceCore::Map(float local) const
{
    if (easing.kind == EEase::Linear || duration <= 0.0f)
        return local;
    // An overshooting easing can make mapped time fall while local time rises; Seek then walks the
    // steps in reverse.
    return easing.Evaluate(local / duration) * duration;
}

void SequenceCore::MoveStep(Step& step, float to, bool silent)
{
    TweenCore& tween = *step.tween;
    if (tween.skipped)
        return;
    const float full = tween.FullDuration();
    // Clamping lets a long frame still land the step on its end: start 1 and full length 2 with
    // `to` = 5 gives local 2.
    float local = std::clamp(to - step.start, 0.0f, full);
    if (local >= full - cTimeSnap)
        local = full;
    if (!tween.HasStarted())
    {
        // Not reached yet (or only its delay): nothing to show.
        if (to < step.start - cTimeSnap || local < tween.delay - cTimeSnap)
            return;
        // Liveness is tested before Startup, because Startup may call a getter that reads the
        // target.
        if (!tween.target.IsAlive())
        {
            tween.skipped = true;
            return;
        }
        tween.Startup();
        if (Stopped())
            return;
    }
    else if (!tween.target.IsAlive())
    {
        tween.skipped = true;
        return;
    }
    const float position = std::max(local - tween.delay, 0.0f);
    // A step that has not moved is left alone, or a finished one would set its value and fire
    // onUpdate again each frame. Position zero passes, so the first move at the start is played.
    if (position == tween.Position() && tween.Position() > 0.0f)
        return;
    const bool arrived = tween.GotoPosition(position, silent);
    if (arrived && !silent)
        tween.Fire(tween.onComplete);
}

void SequenceCore::PassInstantStep(Step& step, float from, float to, bool includeFrom, bool silent)
{
    // A step of no length has a moment, not a span: like a callback, it
    // happens when the play crosses that moment, and only then, so it never
    // overrides a later step on the same value on the frames after.
    TweenCore& tween = *step.tween;
    if (tween.skipped)
        return;
    // A delay shifts the moment, as LoopsDuration leaves it out: start 1 with delay 0.5 happens at
    // 1.5.
    const float at = step.start + tween.delay;
    if (to < from)
    {
        // Passed backwards (a yoyo, or a loop's rewind): ready for the next
        // forward pass.
        if (at < from + cTimeSnap && at >= to - cTimeSnap)
            tween.Rearm();
        return;
    }
    // Snapping must not cross twice: for a step at 1, moving from 0.9 to 0.999995 passes reach
    // 0.99999, and the next move starts beyond it. At time 0 only includeFrom can let the step in.
    const float reach = std::max(at - cTimeSnap, 0.0f);
    const bool crossed = reach <= to && (reach > from || (includeFrom && reach >= from));
    if (!crossed)
        return;
    if (!tween.target.IsAlive())
    {
        tween.skipped = true;
        return;
    }
    if (!tween.HasStarted())
    {
        tween.Startup();
        if (Stopped())
            return;
    }
    // Without this, GotoPosition would take the tween as already at its end and report no arrival,
    // so onComplete would run on the first crossing only.
    tween.Rearm();
    const bool arrived = tween.GotoPosition(0.0, silent);
    if (arrived && !silent)
        tween.Fire(tween.onComplete);
}

void SequenceCore::Seek(float from, float to, std::uint8_t flags)
{
    const bool silent = (flags & cSeekJump) != 0;
    const bool includeFrom = (flags & cSeekIncludeFrom) != 0;
    from = Map(from);
    to = Map(to);
    // Steps are addressed by index: a callback cannot add steps (the
    // sequence is locked once playing), so the vector is stable.
    if (to >= from)
    {
        for (std::size_t i = 0; i < mSteps.size(); ++i)
        {
            if (Stopped())
                return;
            Step& step = mSteps[i];
            if (step.callback)
            {
                // The start bound is open and the end bound closed, so moves 0.5 to 1 and 1 to 1.5
                // fire a callback at 1 once.
                const bool crossed =
                    (step.start > from || (includeFrom && step.start >= from)) && step.start <= to;
                if (crossed && !silent)
                    Fire(step.callback);
            }
            else if (step.tween->LoopsDuration() <= 0.0f)
            {
                PassInstantStep(step, from, to, includeFrom, silent);
            }
            else
            {
                MoveStep(step, to, silent);
            }
        }
    }
    else
    {
        // In reverse the earliest step writes last, so on a shared value its result wins.
        for (std::size_t i = mSteps.size(); i-- > 0;)
        {
            if (Stopped())
                return;
            Step& step = mSteps[i];
            if (step.callback)
            {
                // The bounds are mirrored, so a callback fired on reaching a yoyo's far end is not
                // fired again on leaving it.
                const bool crossed = step.start < from && step.start >= to;
                if (crossed && !silent)
                    Fire(step.callback);
            }
            else if (step.tween->LoopsDuration() <= 0.0f)
            {
                PassInstantStep(step, from, to, includeFrom, silent);
            }
            else
            {
                MoveStep(step, to, silent);
            }
        }
    }
}

void SequenceCore::FireKilled()
{
    // Nested tweens announce first, recursively for nested sequences, and the sequence itself
    // last. Skipped steps stay quiet because their target was found dead.
    for (Step& step : mSteps)
        if (step.tween && !step.tween->skipped)
            step.tween->FireKilled();
    TweenCore::FireKilled();
}

} // namespace Engine::Detail
