#pragma once

#include "engine/curve/Keyframe.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Engine
{

// A keyframed curve: cubic Hermite between neighbouring keys, using the
// out-tangent of the earlier and the in-tangent of the later key, the way
// authoring tools of the common engines evaluate their curves. Outside the
// key range it is clamped to the first or last key's value. An empty curve
// evaluates to 0, a one-key curve to that key's value.
//
// A value type: copying a curve copies its keys, so a copy is independent.
// Keys are kept sorted by time; no two keys share a time.
class AnimationCurve
{
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Helpers for authored data and tests.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Zero tangents at both ends: a smooth rise (smoothstep shape).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // A non-finite time evaluates to the first key's value.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return mKeys; }
    // Replaces every key (sorted here; of keys sharing a time the last wins;
    // keys without a finite time are dropped and reported).
    void SetKeys(std::vector<Keyframe> keys);
    std::size_t Length() const { return mKeys.size(); }
    const Keyframe& operator[](std::size_t index) const { return mKeys[index]; }

    // Inserts in time order; returns the new key's index, or -1 (and changes
    // nothing) when a key already sits at that time or the time is not finite.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    // Replaces the key at `index` and re-sorts; returns its new index, or -1
    // when the index is out of range, another key sits at the new time or the
    // new time is not finite.
    int MoveKey(std::size_t index, const Keyframe& key);
    // Returns false for an index out of range.
    bool RemoveKey(std::size_t index);
    void Clear() { mKeys.clear(); }

    // Time of the first and last key (0 for an empty curve).
    float StartTime() const;
    float EndTime() const;

    // Authored as a list of keys; loaded keys are put in time order.
    void Reflect(FieldVisitor& visitor);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> mKeys;
};

} // namespace Engine
