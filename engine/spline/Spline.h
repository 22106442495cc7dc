#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace Engine
{

// A smooth curve through control points (centripetal Catmull-Rom: no cusps
// or loops between unevenly spaced points), open or closed, parameterised
// by arc length: relative position 0 is the first point, 1 the end (the
// first point again when closed), and equal steps of relative position are
// equal distances along the curve. A value type; points are in whatever
// space the owner keeps them (SplinePath: its object's local space).
class Spline
{
public:
    // Arc length is tabulated with this many chords per segment.
    static constexpr int cSamplesPerSegment = 24;

    Spline() = default;
    explicit Spline(std::vector<glm::vec3> points, bool closed = false);

    const std::vector<glm::vec3>& Points() const { return mPoints; }
    bool Closed() const { return mClosed; }
    // Fewer than two distinct points make an empty curve (length 0, every
    // position at the first point, if any).
    float Length() const { return mLength; }

    glm::vec3 PointAt(float relative) const;
    // Unit direction of travel at a relative position (+z for an empty curve).
    glm::vec3 TangentAt(float relative) const;
    // The relative position of the point of the curve nearest to `point`.
    float NearestRelative(const glm::vec3& point) const;
    // The relative position `distance` along the curve from the start.
    float RelativeAtDistance(float distance) const;

private:
    struct Sample
    {
        float distance;
        glm::vec3 point;
    };
    glm::vec3 Evaluate(int segment, float t) const;
    int SegmentCount() const;
    void Tabulate();

    std::vector<glm::vec3> mPoints;
    bool mClosed = false;
    std::vector<Sample> mSamples; // cumulative chord lengths
    float mLength = 0.0f;
};

} // namespace Engine
