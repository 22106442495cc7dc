#pragma once

#include "engine/core/Random.h"
#include "engine/host/ITweenSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeSettings.h"
#include "engine/tween/Tween.h"
#include "engine/tween/detail/ValueTween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Engine
{

// Owns and advances every tween of one running game. The runtime calls
// Update once per frame, at one fixed point of the frame (after the updates
// and routines, before animation, late updates and deferred destruction);
// see README.md for the whole contract.
//
// Creation functions return a handle to a tween that starts counting at the
// next Update. A tween created inside an Update (from a callback) is not
// advanced by that same Update. Main thread only.
class TweenManager final : public ITweenSystem
{
public:
    TweenManager();
    // Tweens still running die silently: no callbacks while tearing down.
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every tween by the scaled delta, or by the unscaled one for
    // tweens set to unscaled time. Tweens whose target died are dropped
    // first, without callbacks.
    void Update(float scaledDelta, float unscaledDelta) override;

    // Any value through a getter and a setter: float, glm::vec2/vec3/vec4
    // (colours are vec4), glm::quat (shortest way), or a type with a
    // TweenValueTraits specialisation. The getter is read once, when the
    // tween begins (after its delay).
    template <class T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration)
    {
        return Add(std::make_unique<Detail::ValueTween<T>>(std::move(getter), std::move(setter), end),
                   duration);
    }

    // The same with a fixed start value, no getter needed.
    template <class T>
    Tween FromTo(std::type_identity_t<std::function<void(const T&)>> setter, const T& from, const T& end,
                 float duration)
    {
        return Add(std::make_unique<Detail::ValueTween<T>>(std::move(setter), from, end), duration);
    }

    // Euler angles in degrees, each axis the short way round (its change is
    // wrapped into (-180, 180]). For a quaternion the shortest way, use To.
    Tween ToEuler(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                  const glm::vec3& endDegrees, float duration);

    // A shake around the value it starts from, ending exactly there.
    Tween Shake(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                const ShakeSettings& settings);

    // A punch: the value springs towards start + `punch`, swings back past
    // its start and settles there. `vibrato` is the number of swings per
    // second; `elasticity` in [0,1] how far the back-swings reach (0: never
    // past the start, 1: as far as the punch).
    Tween Punch(std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
                const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

    // An empty sequence; fill it before the next update.
    Sequence CreateSequence();

    // Kills every running tween and sequence bound to `identity` (through
    // SetLink or a transform helper); tweens nested in sequences are not
    // searched. With `complete`, each jumps to its end and runs OnComplete
    // first. Returns how many were killed.
    int KillTweensOf(const void* identity, bool complete = false);
    int CompleteTweensOf(const void* identity) { return KillTweensOf(identity, true); }
    bool IsTweening(const void* identity) const;
    int KillAll(bool complete = false);

    // Running top-level tweens and sequences.
    std::size_t ActiveCount() const;

    // Shakes draw their directions from the manager's own seeded source, so
    // a seed replays the same shakes on every platform.
    void SetRandomSeed(std::uint64_t seed) { mRandom.Seed(seed); }

    // The handle plumbing (Detail functions of Tween.h) and sequences.
    Detail::TweenCore* Find(Detail::TweenId id) const;
    void Kill(Detail::TweenCore& core, bool complete);
    enum class EPlacement
    {
        Append,
        Join,
        Insert,
    };
    bool SequenceAdd(Detail::TweenId sequence, EPlacement placement, float time, Detail::TweenId tween);
    static TweenManager* FromId(std::uint32_t managerId);

private:
    struct Slot
    {
        Detail::TweenCore* core = nullptr;
        std::uint32_t generation = 1;
    };

    Tween Add(std::unique_ptr<Detail::TweenCore> core, float duration);
    void Release(Detail::TweenCore& core);
    void Finish(Detail::TweenCore& core);
    void Compact();

    std::uint32_t mId = 0;
    std::vector<Slot> mSlots;
    std::vector<std::uint32_t> mFreeSlots;
    // Creation order, which is also update order. Dead entries are only
    // erased at the end of Update: a callback may be running inside any of
    // them until then.
    std::vector<std::unique_ptr<Detail::TweenCore>> mActive;
    std::size_t mDeadCount = 0;
    bool mUpdating = false;
    Random mRandom;
};

} // namespace Engine
