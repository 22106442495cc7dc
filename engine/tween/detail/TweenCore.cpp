/*
 * Runs the time model shared by all tweens: delay, loops, callbacks and arrival at the end.
 * Advance and GotoEnd deal with the delay, call Startup once and pass a target position to
 * GotoPosition, which splits the move into Seek calls per loop for the derived type to turn into
 * values. Stopped() is checked between these stages, because user code run on the way may have
 * killed the root tween.
 */
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Detail
{

namespace
{
constexpr float cInfinity = std::numeric_limits<float>::infinity();
// An endless tween's position is wrapped back by whole loop pairs once it
// grows past this many loops, so float precision never degrades.
constexpr float cEndlessWrapLoops = 1024.0f;

} // namespace

float TweenCore::LoopsDuration() const
{
    // Tested before endlessness, so a tween with no length counts as 0 long even when it loops
    // forever.
    if (duration <= 0.0f)
        return 0.0f;
    return IsEndless() ? cInfinity : duration * static_cast<float>(loops);
}

bool TweenCore::Stopped() const
{
    const TweenCore* root = this;
    while (root->parent)
        root = root->parent;
    return root->dead;
}

bool TweenCore::Fire(const TweenCallback& callback) const
{
    if (callback)
    {
        TweenCallback keep = callback;
        (*keep)();
    }
    return !Stopped();
}

void TweenCore::FireKilled()
{
    if (onKill)
    {
        TweenCallback keep = onKill;
        (*keep)();
    }
}

void TweenCore::Startup()
{
    if (mStarted)
        return;
    // Set before OnStartup, so a getter that leads back here cannot start the tween twice.
    mStarted = true;
    OnStartup();
}

bool TweenCore::Advance(float dt)
{
    if (!mStarted)
    {
        mDelayElapsed += dt;
        if (mDelayElapsed < delay - cTimeSnap)
            return false;
        // Time beyond the delay goes into the play: delay 0.5 with 0.6 elapsed moves on by 0.1.
        // The max covers a delay that ended slightly early through the snap.
        dt = static_cast<float>(std::max(mDelayElapsed - static_cast<double>(delay), 0.0));
        mDelayElapsed = delay;
        Startup();
        if (Stopped())
            return false;
    }
    double position = mPosition + static_cast<double>(dt);
    if (!IsEndless() && position >= static_cast<double>(LoopsDuration() - cTimeSnap))
        position = LoopsDuration();
    return GotoPosition(position);
}

bool TweenCore::GotoEnd()
{
    if (!mStarted)
    {
        mDelayElapsed = delay;
        Startup();
        if (Stopped())
            return false;
    }
    // The endless tween becomes finite for good: at position 2.3 with duration 1, loops becomes 3
    // and the end is 3.
    if (IsEndless())
        loops = duration > 0.0f ? LoopIndex(mPosition) + 1 : 1;
    return GotoPosition(LoopsDuration());
}

int TweenCore::LoopIndex(double position) const
{
    if (duration <= 0.0f)
        return 0;
    int loop = static_cast<int>(std::floor((position + cTimeSnap) / duration));
    // At the very end of 3 loops the floor gives 3; capping it at 2 keeps the position at the end
    // of the last loop.
    if (!IsEndless())
        loop = std::min(loop, loops - 1);
    return std::max(loop, 0);
}

float TweenCore::LocalTime(double position, int loop) const
{
    const double offset = position - static_cast<double>(loop) * duration;
    // The snap in LoopIndex can pick a loop just before it begins, giving a tiny negative offset,
    // hence the clamp.
    const float raw = std::clamp(static_cast<float>(offset), 0.0f, duration);
    return IsBackwardLoop(loop) ? duration - raw : raw;
}

float TweenCore::LoopStart(int loop) const
{
    return IsBackwardLoop(loop) ? duration : 0.0f;
}

float TweenCore::LoopEnd(int loop) const
{
    return IsBackwardLoop(loop) ? 0.0f : duration;
}

bool TweenCore::GotoPosition(double position, bool silent)
{
    const float full = LoopsDuration();
    position = std::clamp(position, 0.0, static_cast<double>(full));
    const double from = mPosition;
    // mEverMoved matters for a tween of no length, whose position 0 already equals its full length
    // before the first move.
    const bool wasAtEnd = mEverMoved && !IsEndless() && from >= full;
    const std::uint8_t first = mEverMoved ? cSeekNormal : cSeekIncludeFrom;
    const std::uint8_t quiet = silent ? cSeekJump : cSeekNormal;
    mEverMoved = true;
    // Set before seeking so a callback that reads or re-targets the tween
    // sees where it is going.
    mPosition = position;

    if (duration <= 0.0f)
    {
        // No time to spend: every move lands on the end.
        Seek(0.0f, 0.0f, first | quiet);
    }
    else
    {
        const int loopFrom = LoopIndex(from);
        const int loopTo = LoopIndex(position);
        if (loopFrom == loopTo)
        {
            Seek(LocalTime(from, loopFrom), LocalTime(position, loopTo), first | quiet);
        }
        else if (loopTo > loopFrom)
        {
            Seek(LocalTime(from, loopFrom), LoopEnd(loopFrom), first | quiet);
            if (Stopped() || (!silent && !Fire(onStepComplete)))
                return false;
            // A huge step over many short loops plays only the last two.
            int loop = std::max(loopFrom + 1, loopTo - 2);
            float exit = LoopEnd(loopFrom);
            for (; loop <= loopTo; ++loop)
            {
                // Restart loops leave at `duration` and re-enter at 0, so they need a jump. Yoyo
                // loops already meet, except after an odd number of skipped loops.
                if (LoopStart(loop) != exit)
                    Seek(exit, LoopStart(loop), cSeekJump);
                const bool last = loop == loopTo;
                // A restarted loop begins afresh: what sits at its start happens again.
                const std::uint8_t begin = loopType == ELoop::Restart ? cSeekIncludeFrom : cSeekNormal;
                Seek(LoopStart(loop), last ? LocalTime(position, loop) : LoopEnd(loop), begin | quiet);
                if (Stopped())
                    return false;
                if (!last && !silent && !Fire(onStepComplete))
                    return false;
                exit = LoopEnd(loop);
            }
        }
        else
        {
            // Backwards: only a yoyoing sequence moves its steps this way.
            Seek(LocalTime(from, loopFrom), LoopStart(loopFrom), first | quiet);
            float exit = LoopStart(loopFrom);
            for (int loop = loopFrom - 1; loop >= loopTo; --loop)
            {
                if (Stopped())
                    return false;
                if (LoopEnd(loop) != exit)
                    Seek(exit, LoopEnd(loop), cSeekJump);
                Seek(LoopEnd(loop), loop == loopTo ? LocalTime(position, loop) : LoopStart(loop), quiet);
                exit = LoopStart(loop);
            }
        }
        if (IsEndless() && mPosition > cEndlessWrapLoops * duration)
        {
            const double pair = 2.0 * duration;
            // Removing whole pairs keeps the yoyo direction: with duration 1, position 1025.5
            // loses 1022 and becomes 3.5, still in an odd loop.
            mPosition -= std::floor(mPosition / pair - 1.0f) * pair;
        }
    }
    if (Stopped())
        return false;
    // A silent move reports no arrival either, so a sequence fires no onComplete for it.
    if (silent)
        return false;
    if (!Fire(onUpdate))
        return false;
    // wasAtEnd makes arrival a one-time report: moving again while at the end returns false.
    const bool arrived = !IsEndless() && position >= static_cast<double>(full) && !wasAtEnd;
    if (arrived && !Fire(onStepComplete))
        return false;
    return arrived;
}

} // namespace Engine::Detail
