/*
 * Turns three angles by fixed per-axis changes, worked out once from the getter's value at startup
 * and then scaled by the eased fraction on each seek.
 */
#include "engine/tween/detail/EulerTween.h"

#include <cmath>
#include <utility>

namespace Engine::Detail
{

namespace
{
float WrapDegrees(float degrees)
{
    // fmod keeps the sign of its input, so both sides need folding: 10 - 350 = -340 becomes 20,
    // and -180 becomes 180.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped > 180.0f)
        wrapped -= 360.0f;
    else if (wrapped <= -180.0f)
        wrapped += 360.0f;
    return wrapped;
}
} // namespace

EulerTween::EulerTween(Getter getter, Setter setter, const glm::vec3& endDegrees)
    : mGetter(std::move(getter)), mSetter(std::move(setter)), mEnd(endDegrees)
{
}

void EulerTween::OnStartup()
{
    mFrom = mGetter ? mGetter() : mEnd;
    const glm::vec3 change = mEnd - mFrom;
    mChange = {WrapDegrees(change.x), WrapDegrees(change.y), WrapDegrees(change.z)};
}

void EulerTween::Seek(float /*from*/, float to, std::uint8_t /*flags*/)
{
    const float t = duration > 0.0f ? to / duration : 1.0f;
    mSetter(mFrom + mChange * easing.Evaluate(t));
}

} // namespace Engine::Detail
