#pragma once

#include "engine/tween/detail/TweenCore.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace Engine::Detail
{

// Moves a vector through offsets from its start value, one straight segment
// after another, each with the tween's easing; the last offset is zero, so
// the value ends where it began. Shakes and punches are built on it.
class OffsetPathTween final : public TweenCore
{
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(const glm::vec3&)>;

    // `offsets` and `segmentDurations` have the same length; the tween's
    // duration is the sum of the segment durations.
    OffsetPathTween(Getter getter, Setter setter, std::vector<glm::vec3> offsets,
                    std::vector<float> segmentDurations);

    const std::vector<glm::vec3>& Offsets() const { return mOffsets; }

protected:
    void OnStartup() override;
    void Seek(float from, float to, std::uint8_t flags) override;

private:
    Getter mGetter;
    Setter mSetter;
    std::vector<glm::vec3> mOffsets;
    std::vector<float> mSegmentEnds; // cumulative
    glm::vec3 mStart{0.0f};
};

} // namespace Engine::Detail
