/*
 * Samples node tracks at a time of the clip. Locate finds the key at or before that time and the
 * factor towards the next, and the Sample methods hold, blend or curve between the two. Each has a
 * neutral answer for a track without keys. The keys must be sorted by time, as the search is
 * binary.
 */
#include "engine/animation/AnimationTrack.h"

#include <algorithm>

namespace Engine
{

namespace
{

// Index of the last key at or before `time` (0 before the first), and the
// factor towards the next one.
template <class Key>
std::size_t Locate(const std::vector<Key>& keys, float time, float& factor)
{
    // Needs at least one key. The factor stays 0 at or beyond either end, which tells callers not
    // to read a next key.
    factor = 0.0f;
    if (time <= keys.front().time)
        return 0;
    if (time >= keys.back().time)
        return keys.size() - 1;
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    // With keys at 0, 1 and 3 and time 1.5, the search stops at the key at 3, so the index is 1
    // and the factor 0.5 / 2 = 0.25.
    const std::size_t index = static_cast<std::size_t>(after - keys.begin()) - 1;
    const float span = keys[index + 1].time - keys[index].time;
    factor = span > 0.0f ? (time - keys[index].time) / span : 0.0f;
    return index;
}

template <class T>
T CatmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float t)
{
    // The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape its slope.
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

} // namespace

glm::vec3 NodeTrack::SampleVector(float time) const
{
    // Neutral values: scale 1 leaves the node's size alone, where 0 would collapse it.
    if (vectors.empty())
        return glm::vec3(property == ENodeProperty::Scale ? 1.0f : 0.0f);
    float f = 0.0f;
    const std::size_t i = Locate(vectors, time, f);
    if (f <= 0.0f || interpolation == EInterpolation::Step)
        return vectors[i].value;
    const glm::vec3& a = vectors[i].value;
    const glm::vec3& b = vectors[i + 1].value;
    if (interpolation == EInterpolation::Linear)
        return a + (b - a) * f;
    // Mirrored end points make the curve leave and arrive flat.
    const glm::vec3 before = i > 0 ? vectors[i - 1].value : a;
    const glm::vec3 after = i + 2 < vectors.size() ? vectors[i + 2].value : b;
    return CatmullRom(before, a, b, after, f);
}

glm::quat NodeTrack::SampleRotation(float time) const
{
    if (rotations.empty())
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    float f = 0.0f;
    const std::size_t i = Locate(rotations, time, f);
    if (f <= 0.0f || interpolation == EInterpolation::Step)
        return rotations[i].value;
    const glm::quat& a = rotations[i].value;
    glm::quat b = rotations[i + 1].value;
    // q and -q are the same rotation, but blending across the sign would turn the long way round.
    if (glm::dot(a, b) < 0.0f)
        b = -b;
    // Blending the components shortens the quaternion, so it is normalised back to a rotation.
    if (interpolation == EInterpolation::Linear)
        return glm::normalize(glm::quat(a.w + (b.w - a.w) * f, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f,
                                        a.z + (b.z - a.z) * f));
    glm::quat before = i > 0 ? rotations[i - 1].value : a;
    glm::quat after = i + 2 < rotations.size() ? rotations[i + 2].value : b;
    // The outer keys are matched in sign to their neighbours too, or the curve would swing towards
    // the opposite sign.
    if (glm::dot(before, a) < 0.0f)
        before = -before;
    if (glm::dot(after, b) < 0.0f)
        after = -after;
    const glm::vec4 v =
        CatmullRom(glm::vec4(before.x, before.y, before.z, before.w), glm::vec4(a.x, a.y, a.z, a.w),
                   glm::vec4(b.x, b.y, b.z, b.w), glm::vec4(after.x, after.y, after.z, after.w), f);
    // The vector holds x, y, z, w, while the quaternion constructor takes w first.
    return glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
}

bool NodeTrack::SampleFlag(float time) const
{
    if (flags.empty())
        return true;
    float f = 0.0f;
    // The factor is ignored: a flag holds until the next key.
    return flags[Locate(flags, time, f)].value;
}

float NodeTrack::EndTime() const
{
    // A track without keys ends at 0, so it does not lengthen the clip when Finish derives the
    // length.
    switch (property)
    {
    case ENodeProperty::Rotation:
        return rotations.empty() ? 0.0f : rotations.back().time;
    case ENodeProperty::Active:
        return flags.empty() ? 0.0f : flags.back().time;
    default:
        return vectors.empty() ? 0.0f : vectors.back().time;
    }
}

} // namespace Engine
