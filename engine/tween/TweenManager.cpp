/*
 * Owns the running tweens, moves them on in Update and lets handles find them by id. An id names a
 * manager in a process-wide table and a slot in that manager, both with generations that change
 * between uses, so a stale handle resolves to null. Add puts a core into mActive and a slot;
 * SequenceAdd moves it into a sequence, while completion, Kill or a dead target end in Release,
 * which frees the slot at once. The dead entry stays in mActive, counted by mDeadCount, until
 * Compact sweeps it after the update loop, so callbacks may add and kill tweens meanwhile.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Assert.h"
#include "engine/log/Log.h"
#include "engine/tween/detail/EulerTween.h"
#include "engine/tween/detail/OffsetPathTween.h"
#include "engine/tween/detail/SequenceCore.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace Engine
{

namespace
{
// Managers are found through a small process-wide table so that a handle
// outliving its manager reads as invalid instead of dangling.
struct ManagerEntry
{
    TweenManager* manager = nullptr;
    // Kept when the manager goes away, so the next one to use this entry gets a different id.
    std::uint16_t generation = 0;
};

// Built on first use, so a manager constructed during static initialisation already finds the
// table ready.
std::vector<ManagerEntry>& ManagerTable()
{
    static std::vector<ManagerEntry> table;
    return table;
}

// Takes the first free entry and packs the id: entry index plus one in the low 16 bits, generation
// in the high 16. The first manager gets 0x00010001; if it dies, the next gets 0x00020001. The
// plus one keeps an id from being 0, which means "no tween", and the generation skips 0 when it
// wraps after 65535.
std::uint32_t RegisterManager(TweenManager* manager)
{
    auto& table = ManagerTable();
    std::size_t index = 0;
    while (index < table.size() && table[index].manager)
        ++index;
    if (index == table.size())
        table.push_back({});
    VL_ASSERT(index < 0xFFFF, "Too many tween managers alive");
    ManagerEntry& entry = table[index];
    entry.manager = manager;
    entry.generation = static_cast<std::uint16_t>(entry.generation + 1);
    if (entry.generation == 0)
        entry.generation = 1;
    return static_cast<std::uint32_t>(index + 1) | (static_cast<std::uint32_t>(entry.generation) << 16);
}

// Clears the pointer but leaves the entry in place, since erasing it would shift the indices held
// in other managers' ids.
void UnregisterManager(std::uint32_t id)
{
    auto& table = ManagerTable();
    const std::size_t index = (id & 0xFFFF) - 1;
    if (index < table.size())
        table[index].manager = nullptr;
}
} // namespace

TweenManager* TweenManager::FromId(std::uint32_t managerId)
{
    const std::size_t index = managerId & 0xFFFF;
    auto& table = ManagerTable();
    if (index == 0 || index > table.size())
        return nullptr;
    const ManagerEntry& entry = table[index - 1];
    if (!entry.manager || entry.generation != (managerId >> 16))
        return nullptr;
    return entry.manager;
}

TweenManager::TweenManager() : mId(RegisterManager(this)) {}

TweenManager::~TweenManager()
{
    // Done before the members are destroyed, so a handle used while the cores are torn down
    // already finds no manager.
    UnregisterManager(mId);
}

Detail::TweenCore* TweenManager::Find(Detail::TweenId id) const
{
    if (id.manager != mId || id.index >= mSlots.size())
        return nullptr;
    const Slot& slot = mSlots[id.index];
    return slot.generation == id.generation ? slot.core : nullptr;
}

// Takes ownership and overwrites the core's duration with the argument; a bad one is reported and
// becomes 0 or more. A reused slot needs no new generation here, because Release changed it when
// freeing the slot.
Tween TweenManager::Add(std::unique_ptr<Detail::TweenCore> core, float duration)
{
    VL_VERIFY(std::isfinite(duration) && duration >= 0.0f,
              "A tween's duration must be finite and >= 0, got {}", duration);
    core->duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    core->manager = this;
    std::uint32_t index;
    if (!mFreeSlots.empty())
    {
        index = mFreeSlots.back();
        mFreeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(mSlots.size());
        mSlots.push_back({});
    }
    core->slot = index;
    mSlots[index].core = core.get();
    mActive.push_back(std::move(core));
    return Tween(Detail::TweenId{mId, index, mSlots[index].generation});
}

Tween TweenManager::ToEuler(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                            const glm::vec3& endDegrees, float duration)
{
    return Add(std::make_unique<Detail::EulerTween>(std::move(getter), std::move(setter), endDegrees),
               duration);
}

Tween TweenManager::Shake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                          const ShakeSettings& settings)
{
    const float duration = std::max(settings.duration, 0.0f);
    // At least 2 steps: one swing and the return. Vibrato 10 over 0.5 s gives 5 steps; with
    // fade-out their weights 1 to 5 add up to 15, so the first lasts about 0.033 s and the last
    // about 0.167 s, 0.5 s together.
    const int count = std::max(2, static_cast<int>(static_cast<float>(settings.vibrato) * duration));
    // With fade-out the swings shrink linearly and slow down (later swings
    // take proportionally longer), the feel players know from other games.
    std::vector<float> durations(static_cast<std::size_t>(count));
    float weightSum = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float weight = settings.fadeOut ? static_cast<float>(i + 1) : 1.0f;
        durations[static_cast<std::size_t>(i)] = weight;
        weightSum += weight;
    }
    for (float& d : durations)
        d = d / weightSum * duration;

    std::vector<glm::vec3> offsets(static_cast<std::size_t>(count), glm::vec3(0.0f));
    // At 0 each swing exactly reverses the one before; at 180 the next can go in any direction.
    const float randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
    float angle = mRandom.Range(0.0f, 360.0f);
    // Stops one short: the last offset stays zero, which brings the value back to its start.
    for (int i = 0; i < count - 1; ++i)
    {
        // Each swing heads back roughly where it came from, spread by the
        // randomness, and tilts out of the x/y plane by up to as much.
        if (i > 0)
            angle = angle - 180.0f + mRandom.Range(-randomness, randomness);
        const float radians = glm::radians(angle);
        glm::vec3 direction(std::cos(radians), std::sin(radians), 0.0f);
        if (!settings.ignoreZ)
        {
            const float tilt = glm::radians(mRandom.Range(-randomness, randomness));
            // Turning about y carries part of the x swing into z and leaves y as it is.
            direction = glm::angleAxis(tilt, glm::vec3(0.0f, 1.0f, 0.0f)) * direction;
        }
        const float fade = settings.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
        offsets[static_cast<std::size_t>(i)] = direction * settings.strength * fade;
    }
    auto core = std::make_unique<Detail::OffsetPathTween>(std::move(getter), std::move(setter),
                                                          std::move(offsets), std::move(durations));
    // Read before the move, since core is null afterwards. Add sets the duration from its
    // argument, so the core's own value has to be passed back in.
    const float total = core->duration;
    return Add(std::move(core), total);
}

// Uses the same path tween as Shake, but the swings stay on one line and the steps always grow
// longer. The duration is clamped first because the step count depends on it.
Tween TweenManager::Punch(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                          const glm::vec3& punch, float duration, int vibrato, float elasticity)
{
    duration = std::max(duration, 0.0f);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    const int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    std::vector<float> durations(static_cast<std::size_t>(count));
    float weightSum = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        durations[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
        weightSum += static_cast<float>(i + 1);
    }
    for (float& d : durations)
        d = d / weightSum * duration;

    // Alternating swings along the punch, shrinking linearly; the back-swings
    // are scaled by the elasticity; the last step returns to the start.
    std::vector<glm::vec3> offsets(static_cast<std::size_t>(count), glm::vec3(0.0f));
    for (int i = 0; i < count - 1; ++i)
    {
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(count);
        // With 5 steps, a punch of 15 and elasticity 1 the offsets are 15, -12, 9, -6 and 0. With
        // elasticity 0 the back-swings stop at the start value instead of passing it.
        offsets[static_cast<std::size_t>(i)] = (i % 2 == 0) ? punch * fade : -punch * fade * elasticity;
    }
    auto core = std::make_unique<Detail::OffsetPathTween>(std::move(getter), std::move(setter),
                                                          std::move(offsets), std::move(durations));
    const float total = core->duration;
    return Add(std::move(core), total);
}

// A sequence is a core like any other, with a slot and an entry in mActive, so Update and Kill
// treat it the same way. Only the handle type differs.
Sequence TweenManager::CreateSequence()
{
    return Sequence(Add(std::make_unique<Detail::SequenceCore>(), 0.0f).Id());
}

// Moves a waiting tween out of mActive and into the sequence. The checks come before the move, so
// a tween refused by them stays in mActive and plays on its own.
bool TweenManager::SequenceAdd(Detail::TweenId sequence, EPlacement placement, float time,
                               Detail::TweenId tween)
{
    auto* owner = dynamic_cast<Detail::SequenceCore*>(Find(sequence));
    if (!VL_VERIFY(owner, "Adding to a sequence that is no longer active"))
        return false;
    Detail::TweenCore* core = Find(tween);
    if (!VL_VERIFY(core,
                   "Adding a tween to a sequence that is no longer active (finished, killed or already in "
                   "a sequence)"))
        return false;
    // Longer cycles cannot arise: a sequence placed in another loses its handle, so nothing can be
    // added to it through that handle any more.
    if (!VL_VERIFY(core != owner, "A sequence cannot contain itself"))
        return false;
    if (!VL_VERIFY(
            !core->HasStarted() && core->DelayElapsed() == 0.0f,
            "A tween that has begun playing cannot be put into a sequence; add it right after creating it"))
        return false;
    // Unlike the other checks this one does not refuse: the tween is cut to a single play and
    // still added.
    if (!VL_VERIFY(!core->IsEndless(), "A tween with endless loops cannot be put into a sequence"))
        core->loops = 1;
    if (owner->HasStarted())
    {
        VL_VERIFY(false, "A sequence cannot be changed once it has begun playing; build it in one go");
        return false;
    }

    // New tweens sit at the back, so the search from the end meets them first.
    auto it = std::find_if(mActive.rbegin(), mActive.rend(),
                           [core](const auto& entry) { return entry.get() == core; });
    VL_ASSERT(it != mActive.rend(), "An active tween is missing from the update list");
    std::unique_ptr<Detail::TweenCore> owned = std::move(*it);
    ++mDeadCount; // the emptied entry
    // Makes the tween's own handle invalid and frees its slot. Release also marks the core dead,
    // which has to be undone because the sequence is going to play it.
    Release(*owned);
    owned->dead = false; // alive, but owned by the sequence now
    const float at = placement == EPlacement::Append ? owner->TimelineLength()
                     : placement == EPlacement::Join ? owner->LastStart()
                                                     : time;
    return owner->Insert(at, std::move(owned));
}

// Marks the core dead and frees its slot under a new generation, so old handles stop matching. The
// test on slot.core keeps a second call from putting the slot on the free list twice. Callers
// count the dead entry in mDeadCount themselves.
void TweenManager::Release(Detail::TweenCore& core)
{
    core.dead = true;
    Slot& slot = mSlots[core.slot];
    if (slot.core == &core)
    {
        slot.core = nullptr;
        slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
        mFreeSlots.push_back(core.slot);
    }
}

// Release and the count come before the callbacks, so if one throws, Update finds the core already
// dead and does not count it again.
void TweenManager::Finish(Detail::TweenCore& core)
{
    // The handle is invalid from here on, also inside the callbacks.
    Release(core);
    ++mDeadCount;
    core.Fire(core.onComplete);
    core.FireKilled();
}

// Leaves alone a tween that is already dead or belongs to a sequence. If the target is gone the
// tween is dropped without any callback, even when completion was asked for.
void TweenManager::Kill(Detail::TweenCore& core, bool complete)
{
    if (core.dead || core.parent)
        return;
    if (!core.target.IsAlive())
    {
        Release(core);
        ++mDeadCount;
        return;
    }
    if (complete)
    {
        // GotoEnd can run callbacks, and one of them may ask to complete this same tween; the flag
        // ends that recursion.
        if (core.completing)
            return;
        core.completing = true;
        core.GotoEnd();
        if (core.dead)
            return; // a callback on the way killed it
        Finish(core);
        return;
    }
    Release(core);
    ++mDeadCount;
    core.FireKilled();
}

// Advances the tweens in the order they were added, each by scaled or real time. Entries are
// reached by index because a callback may add a tween and make mActive reallocate; the cores live
// on the heap and do not move.
void TweenManager::Update(float scaledDelta, float unscaledDelta)
{
    if (!VL_VERIFY(!mUpdating, "TweenManager::Update was called from inside a tween callback"))
        return;
    mUpdating = true;
    // Tweens added by callbacks land past `count` and wait for the next update.
    const std::size_t count = mActive.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Detail::TweenCore* core = mActive[i].get();
        if (!core || core->dead)
            continue;
        // Comes before the pause test, so a paused tween is also dropped once its target dies.
        if (!core->target.IsAlive())
        {
            Release(*core);
            ++mDeadCount;
            continue;
        }
        if (core->paused)
            continue;
        try
        {
            // Advance may run callbacks that kill this very tween, so dead is tested again before
            // finishing it.
            if (core->Advance(core->unscaled ? unscaledDelta : scaledDelta) && !core->dead)
                Finish(*core);
        }
        catch (const std::exception& error)
        {
            // One broken callback must not stop every other animation.
            Log::Error("A tween callback failed and the tween was killed: {}", error.what());
            // Without this test, an exception from OnComplete or OnKill, thrown after Finish
            // released the tween, would count it twice. A tween dropped here gets no OnKill.
            if (!core->dead)
            {
                Release(*core);
                ++mDeadCount;
            }
        }
    }
    mUpdating = false;
    Compact();
}

// Erasing shifts indices, so this waits until the update loop is over. The survivors keep their
// order.
void TweenManager::Compact()
{
    if (mDeadCount == 0)
        return;
    std::erase_if(mActive,
                  [](const std::unique_ptr<Detail::TweenCore>& core) { return !core || core->dead; });
    mDeadCount = 0;
}

// The count is taken up front, so tweens that callbacks create during the loop are spared. Only
// mActive is searched; tweens inside a sequence are not in it, and the sequence matches by its own
// target.
int TweenManager::KillTweensOf(const void* identity, bool complete)
{
    if (!identity)
        return 0;
    int killed = 0;
    const std::size_t count = mActive.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Detail::TweenCore* core = mActive[i].get();
        if (core && !core->dead && core->target.Identity() == identity)
        {
            Kill(*core, complete);
            ++killed;
        }
    }
    return killed;
}

// Paused and delayed tweens count too, but one whose target has died does not, even before Update
// drops it.
bool TweenManager::IsTweening(const void* identity) const
{
    if (!identity)
        return false;
    for (const auto& core : mActive)
        if (core && !core->dead && core->target.Identity() == identity && core->target.IsAlive())
            return true;
    return false;
}

// Dead entries stay in mActive until the next Update, which keeps the indices valid while
// callbacks run. A sequence counts as one.
int TweenManager::KillAll(bool complete)
{
    int killed = 0;
    const std::size_t count = mActive.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Detail::TweenCore* core = mActive[i].get();
        if (core && !core->dead)
        {
            Kill(*core, complete);
            ++killed;
        }
    }
    return killed;
}

// Counts by walking the list, skipping entries that are dead or emptied but not yet compacted. A
// sequence is one entry, whatever it holds.
std::size_t TweenManager::ActiveCount() const
{
    std::size_t n = 0;
    for (const auto& core : mActive)
        n += (core && !core->dead) ? 1 : 0;
    return n;
}

} // namespace Engine
