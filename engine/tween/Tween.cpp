/*
 * Carries out the calls made on tween and sequence handles by turning the id into a live core each
 * time and reading or changing that core. Queries, pausing and killing resolve quietly and answer
 * null, false or 0 for a stale id, while the option setters go through ResolveForSetup, which
 * reports the misuse. No core pointer is kept between calls, because the manager may destroy the
 * core in its next update. Append, Join and Insert pass both ids to TweenManager::SequenceAdd,
 * since ownership of the tween has to move; intervals and callbacks go straight to the
 * SequenceCore.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Assert.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/SequenceCore.h"
#include "engine/tween/detail/TweenCore.h"

#include <algorithm>
#include <cmath>

namespace Engine::Detail
{

TweenCore* ResolveTween(TweenId id)
{
    if (id.manager == 0)
        return nullptr;
    TweenManager* manager = TweenManager::FromId(id.manager);
    return manager ? manager->Find(id) : nullptr;
}

// Still returns null after the report, so callers must test the result.
TweenCore* ResolveForSetup(TweenId id, const char* what)
{
    TweenCore* core = ResolveTween(id);
    VL_VERIFY(core,
              "{} on a tween that is no longer active (finished, killed, put into a sequence, or never made)",
              what);
    return core;
}

void SetEase(TweenId id, Easing easing)
{
    if (TweenCore* core = ResolveForSetup(id, "SetEase"))
        core->easing = std::move(easing);
}

void SetLoops(TweenId id, int loops, ELoop type)
{
    TweenCore* core = ResolveForSetup(id, "SetLoops");
    if (!core || !VL_VERIFY(!core->HasStarted(), "SetLoops on a tween that has begun playing"))
        return;
    // 0 means "once", as does any count that makes no sense; -1 and below
    // mean endless.
    core->loops = loops < 0 ? -1 : std::max(loops, 1);
    core->loopType = type;
    // A loop of length 0 can never use up any time, so endless is cut to one play. A new sequence
    // has duration 0 (see CreateSequence), so asking for endless loops before adding anything to
    // it also ends up here.
    if (core->IsEndless() && core->duration <= 0.0f)
    {
        VL_VERIFY(false, "A tween of duration 0 cannot loop endlessly; it plays once");
        core->loops = 1;
    }
}

void SetDelay(TweenId id, float seconds)
{
    TweenCore* core = ResolveForSetup(id, "SetDelay");
    // The second test covers a tween still waiting out its delay: once part of it has run, the
    // delay can no longer be changed.
    if (!core || !VL_VERIFY(!core->HasStarted() && core->DelayElapsed() == 0.0f,
                            "SetDelay on a tween that has begun playing"))
        return;
    // NaN, infinite and negative delays all become 0.
    core->delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

void SetUnscaled(TweenId id, bool unscaled)
{
    if (TweenCore* core = ResolveForSetup(id, "SetUnscaled"))
        core->unscaled = unscaled;
}

// Replaces the earlier target, so a transform tween linked to something else is no longer found
// under its Transform.
void SetLink(TweenId id, TweenTarget target)
{
    if (TweenCore* core = ResolveForSetup(id, "SetLink"))
        core->target = std::move(target);
}

void SetCallback(TweenId id, int which, std::function<void()> callback)
{
    TweenCore* core = ResolveForSetup(id, "Setting a callback");
    if (!core)
        return;
    TweenCallback shared = MakeTweenCallback(std::move(callback));
    switch (which)
    {
    case cOnComplete:
        core->onComplete = std::move(shared);
        break;
    case cOnUpdate:
        core->onUpdate = std::move(shared);
        break;
    case cOnKill:
        core->onKill = std::move(shared);
        break;
    case cOnStepComplete:
        core->onStepComplete = std::move(shared);
        break;
    default:
        break;
    }
}

// Returns a copy, so a wrapper can keep the old callback and then install itself in its place. The
// result may be empty; test it before calling.
std::function<void()> GetCompletionCallback(TweenId id)
{
    TweenCore* core = ResolveTween(id);
    if (!core || !core->onComplete)
        return {};
    return *core->onComplete;
}

void Kill(TweenId id, bool complete)
{
    if (TweenCore* core = ResolveTween(id))
        core->manager->Kill(*core, complete);
}

// Only sets a flag. Update then passes the tween no time, but still drops it when its target dies.
void SetPaused(TweenId id, bool paused)
{
    if (TweenCore* core = ResolveTween(id))
        core->paused = paused;
}

bool IsPlaying(TweenId id)
{
    TweenCore* core = ResolveTween(id);
    return core && !core->paused;
}

float GetDuration(TweenId id, bool includeLoops)
{
    TweenCore* core = ResolveTween(id);
    if (!core)
        return 0.0f;
    return includeLoops ? core->LoopsDuration() : core->duration;
}

float GetElapsed(TweenId id, bool includeLoops)
{
    TweenCore* core = ResolveTween(id);
    if (!core)
        return 0.0f;
    // Also keeps a duration of 0 away from fmod, which would give NaN.
    if (includeLoops || core->duration <= 0.0f)
        return core->Position();
    const float inLoop = std::fmod(core->Position(), core->duration);
    // With duration 2 and 3 loops, position 5 gives 1 and position 4 gives 0, the start of the
    // third loop. Position 6 also has remainder 0 but is the end of everything, so it reads as 2.
    return inLoop == 0.0f && core->Position() > 0.0f && !core->IsEndless() &&
                   core->Position() >= core->LoopsDuration()
               ? core->duration
               : inLoop;
}

} // namespace Engine::Detail

namespace Engine
{

namespace
{
TweenManager* ManagerOf(Detail::TweenId id)
{
    return TweenManager::FromId(id.manager);
}
} // namespace

// Only the manager is checked here; SequenceAdd checks both ids. The time of 0 is ignored for
// Append and Join, which take their start from the sequence itself.
Sequence& Sequence::Append(const Tween& tween)
{
    if (TweenManager* manager = ManagerOf(mId);
        VL_VERIFY(manager, "Append on a sequence that is no longer active"))
        manager->SequenceAdd(mId, TweenManager::EPlacement::Append, 0.0f, tween.Id());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    if (TweenManager* manager = ManagerOf(mId);
        VL_VERIFY(manager, "Join on a sequence that is no longer active"))
        manager->SequenceAdd(mId, TweenManager::EPlacement::Join, 0.0f, tween.Id());
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween)
{
    if (TweenManager* manager = ManagerOf(mId);
        VL_VERIFY(manager, "Insert on a sequence that is no longer active"))
        manager->SequenceAdd(mId, TweenManager::EPlacement::Insert, time, tween.Id());
    return *this;
}

// A null from ResolveForSetup stays null through dynamic_cast, so a stale handle is reported,
// changes nothing and can still be chained on.
Sequence& Sequence::AppendInterval(float seconds)
{
    if (auto* core = dynamic_cast<Detail::SequenceCore*>(Detail::ResolveForSetup(mId, "AppendInterval")))
        core->AppendInterval(std::isfinite(seconds) ? seconds : 0.0f);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    if (auto* core = dynamic_cast<Detail::SequenceCore*>(Detail::ResolveForSetup(mId, "PrependInterval")))
        core->PrependInterval(std::isfinite(seconds) ? seconds : 0.0f);
    return *this;
}

// The end of the timeline is read now, so a tween appended later does not push the callback back.
Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    if (auto* core = dynamic_cast<Detail::SequenceCore*>(Detail::ResolveForSetup(mId, "AppendCallback")))
        core->InsertCallback(core->TimelineLength(), Detail::MakeTweenCallback(std::move(callback)));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback)
{
    if (auto* core = dynamic_cast<Detail::SequenceCore*>(Detail::ResolveForSetup(mId, "InsertCallback")))
        core->InsertCallback(std::isfinite(time) ? time : 0.0f,
                             Detail::MakeTweenCallback(std::move(callback)));
    return *this;
}

} // namespace Engine
