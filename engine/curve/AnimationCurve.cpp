#include "engine/curve/AnimationCurve.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine
{

namespace
{
bool TimeLess(const Keyframe& a, const Keyframe& b)
{
    return a.time < b.time;
}

float Hermite(const Keyframe& a, const Keyframe& b, float time)
{
    const float span = b.time - a.time;
    // Infinite tangents author a step; the Hermite form would give NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent))
        return a.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per time unit; the unit Hermite basis needs them
    // per segment, hence the factor `span`.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}
} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys))
{
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
{
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
{
    return AnimationCurve{{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd)
        return AnimationCurve{{timeStart, valueEnd, 0.0f, 0.0f}};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    if (timeStart == timeEnd)
        return AnimationCurve{{timeStart, valueEnd, 0.0f, 0.0f}};
    return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}};
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys)
{
    // A key without a real time has no place in the order; left in, it
    // breaks the sort and every later search.
    const auto timeless = std::remove_if(keys.begin(), keys.end(),
                                         [](const Keyframe& key) { return !std::isfinite(key.time); });
    VL_VERIFY(timeless == keys.end(), "AnimationCurve: dropped {} key(s) without a finite time",
              keys.end() - timeless);
    keys.erase(timeless, keys.end());
    std::stable_sort(keys.begin(), keys.end(), TimeLess);
    // Keep the last of keys sharing a time: it is the one written last.
    std::vector<Keyframe> unique;
    unique.reserve(keys.size());
    for (const Keyframe& key : keys)
    {
        if (!unique.empty() && unique.back().time == key.time)
            unique.back() = key;
        else
            unique.push_back(key);
    }
    mKeys = std::move(unique);
}

float AnimationCurve::Evaluate(float time) const
{
    if (mKeys.empty())
        return 0.0f;
    // A time that is no number (0/0 progress, say) has no segment to search.
    if (!std::isfinite(time))
        return mKeys.front().value;
    if (time <= mKeys.front().time || mKeys.size() == 1)
        return mKeys.front().value;
    if (time >= mKeys.back().time)
        return mKeys.back().value;
    // First key strictly after `time`; it has a predecessor because time is
    // past the first key.
    auto next = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key)
{
    if (!std::isfinite(key.time))
        return -1;
    auto at = std::lower_bound(mKeys.begin(), mKeys.end(), key, TimeLess);
    if (at != mKeys.end() && at->time == key.time)
        return -1;
    at = mKeys.insert(at, key);
    return static_cast<int>(at - mKeys.begin());
}

int AnimationCurve::MoveKey(std::size_t index, const Keyframe& key)
{
    if (index >= mKeys.size() || !std::isfinite(key.time))
        return -1;
    for (std::size_t i = 0; i < mKeys.size(); ++i)
        if (i != index && mKeys[i].time == key.time)
            return -1;
    mKeys.erase(mKeys.begin() + static_cast<std::ptrdiff_t>(index));
    return AddKey(key);
}

bool AnimationCurve::RemoveKey(std::size_t index)
{
    if (index >= mKeys.size())
        return false;
    mKeys.erase(mKeys.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void AnimationCurve::Reflect(FieldVisitor& visitor)
{
    Field(visitor, "keys", mKeys);
    SetKeys(std::move(mKeys));
}

float AnimationCurve::StartTime() const
{
    return mKeys.empty() ? 0.0f : mKeys.front().time;
}

float AnimationCurve::EndTime() const
{
    return mKeys.empty() ? 0.0f : mKeys.back().time;
}

} // namespace Engine
