/*
 * Turns control points into a curve that can be queried by distance travelled. The constructor
 * cleans the points and then tabulates the curve once: Evaluate yields positions within a segment,
 * and Tabulate joins them with straight chords while summing their lengths. The position, tangent
 * and nearest-point queries read that table and not the curve itself, so they agree with each
 * other and with mLength. The table must be rebuilt whenever mPoints or mClosed changes.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{

Spline::Spline(std::vector<glm::vec3> points, bool closed) : mPoints(std::move(points)), mClosed(closed)
{
    // Coincident neighbours would make a zero-length span that the
    // centripetal knots cannot divide by.
    mPoints.erase(std::unique(mPoints.begin(), mPoints.end(),
                              [](const glm::vec3& a, const glm::vec3& b)
                              { return glm::distance(a, b) < 1e-6f; }),
                  mPoints.end());
    // A closed curve joins its last point to its first by itself, so a repeated first point at the
    // end would add a zero-length span.
    if (mClosed && mPoints.size() > 2 && glm::distance(mPoints.front(), mPoints.back()) < 1e-6f)
        mPoints.pop_back();
    if (mPoints.size() < 3)
        mClosed = false;
    // Must come last, since the segment count depends on the final points and on mClosed.
    Tabulate();
}

int Spline::SegmentCount() const
{
    const int n = static_cast<int>(mPoints.size());
    if (n < 2)
        return 0;
    // Four points give three segments when open and four when closed, the fourth leading back to
    // the first point.
    return mClosed ? n : n - 1;
}

glm::vec3 Spline::Evaluate(int segment, float t) const
{
    const int n = static_cast<int>(mPoints.size());
    const auto at = [&](int i) -> glm::vec3
    {
        // The second modulo is needed because % keeps the sign in C++: with n = 4, index -1 gives
        // (-1 + 4) % 4 = 3, the last point.
        if (mClosed)
            return mPoints[static_cast<std::size_t>(((i % n) + n) % n)];
        // Open ends continue straight, mirrored, so the curve starts and ends
        // on its end points heading to their neighbours.
        if (i < 0)
            return 2.0f * mPoints[0] - mPoints[1];
        if (i >= n)
            return 2.0f * mPoints[static_cast<std::size_t>(n - 1)] - mPoints[static_cast<std::size_t>(n - 2)];
        return mPoints[static_cast<std::size_t>(i)];
    };
    const glm::vec3 p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
    // Barry-Goldman evaluation with knots spaced by the square root of the
    // chord lengths (alpha = 0.5).
    const auto knot = [](const glm::vec3& a, const glm::vec3& b)
    { return std::max(std::sqrt(glm::distance(a, b)), 1e-4f); };
    // The segment runs from p1 to p2, with p0 and p3 only shaping it. Chords of length 4, 1 and 4
    // give knots 0, 2, 3 and 5, so t = 0.5 means u = 2.5. At t = 0 the blends reduce to p1 and at
    // t = 1 to p2, which is why neighbouring segments meet.
    const float t0 = 0.0f;
    const float t1 = t0 + knot(p0, p1);
    const float t2 = t1 + knot(p1, p2);
    const float t3 = t2 + knot(p2, p3);
    const float u = t1 + (t2 - t1) * t;
    const glm::vec3 a1 = (t1 - u) / (t1 - t0) * p0 + (u - t0) / (t1 - t0) * p1;
    const glm::vec3 a2 = (t2 - u) / (t2 - t1) * p1 + (u - t1) / (t2 - t1) * p2;
    const glm::vec3 a3 = (t3 - u) / (t3 - t2) * p2 + (u - t2) / (t3 - t2) * p3;
    const glm::vec3 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
    const glm::vec3 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
    return (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
}

void Spline::Tabulate()
{
    mSamples.clear();
    mLength = 0.0f;
    const int segments = SegmentCount();
    if (segments == 0)
    {
        if (!mPoints.empty())
            mSamples.push_back({0.0f, mPoints.front()});
        return;
    }
    mSamples.reserve(static_cast<std::size_t>(segments * cSamplesPerSegment + 1));
    mSamples.push_back({0.0f, mPoints.front()});
    for (int s = 0; s < segments; ++s)
        for (int i = 1; i <= cSamplesPerSegment; ++i)
        {
            // Starting at i = 1 avoids storing a joint twice, as the previous segment already
            // ended there. Three segments give 3 * 24 + 1 = 73 samples.
            const glm::vec3 p = Evaluate(s, static_cast<float>(i) / cSamplesPerSegment);
            mLength += glm::distance(mSamples.back().point, p);
            mSamples.push_back({mLength, p});
        }
}

float Spline::RelativeAtDistance(float distance) const
{
    return mLength > 0.0f ? std::clamp(distance / mLength, 0.0f, 1.0f) : 0.0f;
}

glm::vec3 Spline::PointAt(float relative) const
{
    if (mSamples.empty())
        return glm::vec3(0.0f);
    if (mSamples.size() == 1)
        return mSamples.front().point;
    const float distance = std::clamp(relative, 0.0f, 1.0f) * mLength;
    // Finds the first sample strictly beyond the distance, so the wanted point lies on the chord
    // ending there. With samples at 0, 2 and 5, distance 3 picks the chord from 2 to 5 and mixes a
    // third of the way along. At the full length no sample is beyond, and the last point is
    // returned.
    auto after = std::upper_bound(mSamples.begin(), mSamples.end(), distance,
                                  [](float d, const Sample& s) { return d < s.distance; });
    if (after == mSamples.end())
        return mSamples.back().point;
    if (after == mSamples.begin())
        return mSamples.front().point;
    const Sample& a = *(after - 1);
    const Sample& b = *after;
    const float span = b.distance - a.distance;
    return span > 0.0f ? glm::mix(a.point, b.point, (distance - a.distance) / span) : a.point;
}

glm::vec3 Spline::TangentAt(float relative) const
{
    if (mLength <= 0.0f)
        return {0.0f, 0.0f, 1.0f};
    // A central difference over about one chord.
    const float step = 0.5f * (mLength / static_cast<float>(mSamples.size() - 1)) / mLength;
    float lo = relative - step;
    float hi = relative + step;
    if (!mClosed)
    {
        // Near an open end the window slides inward instead of shrinking: at relative 0 it covers
        // 0 to 2 * step, so the difference never collapses to nothing there.
        lo = std::clamp(lo, 0.0f, 1.0f - 2.0f * step);
        hi = std::clamp(hi, 2.0f * step, 1.0f);
    }
    // On a closed curve the window may cross the seam, so -0.01 becomes 0.99.
    const auto wrap = [this](float r) { return mClosed ? r - std::floor(r) : r; };
    const glm::vec3 d = PointAt(wrap(hi)) - PointAt(wrap(lo));
    const float len = glm::length(d);
    return len > 0.0f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

float Spline::NearestRelative(const glm::vec3& point) const
{
    if (mSamples.size() < 2 || mLength <= 0.0f)
        return 0.0f;
    float best = std::numeric_limits<float>::max();
    float bestDistance = 0.0f;
    for (std::size_t i = 0; i + 1 < mSamples.size(); ++i)
    {
        const glm::vec3 a = mSamples[i].point;
        const glm::vec3 ab = mSamples[i + 1].point - a;
        const float len2 = glm::dot(ab, ab);
        // Projects the point onto the chord and clamps to its ends; a zero-length chord counts as
        // its start point.
        const float f = len2 > 0.0f ? std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 nearest = a + ab * f;
        const float d2 = glm::dot(point - nearest, point - nearest);
        if (d2 < best)
        {
            best = d2;
            // The same fraction is applied to the distances: f = 0.25 between 4 and 8 gives 5.
            bestDistance = mSamples[i].distance + f * (mSamples[i + 1].distance - mSamples[i].distance);
        }
    }
    return bestDistance / mLength;
}

} // namespace Engine
