/*
 * Tests curves from the bare geometry up to the components that use them. The first tests measure
 * a spline against a quarter circle, whose length, angles and nearest points are known exactly.
 * The follower tests share a fixture with a straight path of 10 units and frames of 0.1 s, so the
 * default speed of 10 moves a follower by 0.1 of the path each frame. The last test builds a tube
 * along the arc and checks its surface, its winding and its rebuild when the path changes.
 */
#include "engine/spline/Spline.h"
#include "engine/math/Math.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/World.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePath.h"

#include "support/FailureRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

// A quarter circle of radius 10 from (10,0,0) to (0,0,10), through points
// that are not evenly spaced.
std::vector<glm::vec3> Arc()
{
    // The gaps run from 10 to 20 degrees, so a curve parameterised by point index instead of
    // length would fail the equal-distance checks.
    std::vector<glm::vec3> points;
    for (float degrees : {0.0f, 10.0f, 30.0f, 45.0f, 65.0f, 80.0f, 90.0f})
    {
        const float a = glm::radians(degrees);
        points.push_back({10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a)});
    }
    return points;
}

TEST(SplineTest, PassesThroughItsPointsAndIsParameterisedByArcLength)
{
    const Engine::Spline spline(Arc());
    // A quarter of the circumference, 10 * pi / 2 or about 15.71. The tolerance allows for a
    // spline that only comes close to the circle.
    EXPECT_NEAR(spline.Length(), 10.0f * glm::half_pi<float>(), 0.03f);
    EXPECT_LT(glm::distance(spline.PointAt(0.0f), glm::vec3(10, 0, 0)), 1e-4f);
    EXPECT_LT(glm::distance(spline.PointAt(1.0f), glm::vec3(0, 0, 10)), 1e-4f);
    // Equal relative steps are equal distances, whatever the point spacing.
    const float quarter = glm::distance(spline.PointAt(0.0f), spline.PointAt(0.25f));
    // Both chords span a quarter of the length, 22.5 degrees of the arc, so they should be equal
    // although the points are spaced differently.
    const float last = glm::distance(spline.PointAt(0.75f), spline.PointAt(1.0f));
    EXPECT_NEAR(quarter, last, 0.02f);
    // On the circle, half way is at 45 degrees.
    const glm::vec3 half = spline.PointAt(0.5f);
    EXPECT_NEAR(glm::length(half), 10.0f, 0.03f);
    EXPECT_NEAR(half.x, half.z, 0.1f);
    // Travel at 45 degrees points along (-1, 0, 1); a dot product of 0.998 allows an error of
    // about 3.6 degrees.
    EXPECT_GT(glm::dot(spline.TangentAt(0.5f), glm::normalize(glm::vec3(-1, 0, 1))), 0.998f);
}

TEST(SplineTest, NearestPointOnACurvedSplineGivesItsRelativePosition)
{
    const Engine::Spline spline(Arc());
    // The answer checked against a brute-force search of the curve itself,
    // and against the circle the points lie on.
    const auto bruteForce = [&](const glm::vec3& point)
    {
        // The 4001 samples lie 0.00025 apart, well below the 0.002 tolerance used for the
        // comparison. The strict comparison keeps the first of equally near samples.
        float best = 1e9f, at = 0.0f;
        for (int i = 0; i <= 4000; ++i)
        {
            const float r = static_cast<float>(i) / 4000.0f;
            const float d = glm::distance(spline.PointAt(r), point);
            if (d < best)
                best = d, at = r;
        }
        return at;
    };
    struct Case
    {
        glm::vec3 point;
        float onCircle;
    };
    // Uses the same angles as Arc, so for a point beside the arc the expected relative position is
    // its angle divided by 90.
    const auto polar = [](float radius, float degrees, float y) {
        return glm::vec3(radius * std::cos(glm::radians(degrees)), y,
                         radius * std::sin(glm::radians(degrees)));
    };
    // Height does not move the nearest point because the arc lies flat: radius 20 at 30 degrees
    // gives 30 / 90, whatever its y. The last two points lie outside the angles from 0 to 90, so
    // the answer must stop at an end.
    const Case cases[] = {
        {polar(20.0f, 30.0f, 3.0f), 30.0f / 90.0f}, // outside the bend, above it
        {polar(8.0f, 60.0f, 0.0f), 60.0f / 90.0f},  // inside the bend
        {polar(10.0f, 72.0f, -1.0f), 72.0f / 90.0f},
        {{15.0f, 0, -5.0f}, 0.0f}, // beyond the start
        {{-4.0f, 1, 30.0f}, 1.0f}, // beyond the end
    };
    for (const Case& c : cases)
    {
        const float relative = spline.NearestRelative(c.point);
        // The tight tolerance compares with the spline itself, the looser one with the circle that
        // it only approximates.
        EXPECT_NEAR(relative, bruteForce(c.point), 2e-3f) << c.point.x << "," << c.point.z;
        EXPECT_NEAR(relative, c.onCircle, 0.01f) << c.point.x << "," << c.point.z;
    }
}

TEST(SplineTest, DegenerateSplinesStayFinite)
{
    // Without any points the length is zero and each position falls back to the origin.
    const Engine::Spline empty;
    EXPECT_EQ(empty.Length(), 0.0f);
    EXPECT_EQ(empty.PointAt(0.5f), glm::vec3(0.0f));
    // Two equal points give a curve of no length, where dividing by the length would yield no
    // number. The position stays at the point, the nearest position is 0 and the tangent falls
    // back to +z.
    const Engine::Spline single({{1, 2, 3}, {1, 2, 3}});
    EXPECT_EQ(single.PointAt(0.7f), glm::vec3(1, 2, 3));
    EXPECT_EQ(single.NearestRelative({5, 5, 5}), 0.0f);
    EXPECT_EQ(single.TangentAt(0.3f), glm::vec3(0, 0, 1));
}

TEST(SplineTest, ClosedSplineReturnsToItsStart)
{
    // The flag adds the side from the last point back to the first. The square's outline is 40
    // units, and the curve may fall short of that by at most 5 percent.
    const Engine::Spline loop({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    EXPECT_LT(glm::distance(loop.PointAt(1.0f), glm::vec3(0, 0, 0)), 1e-4f);
    EXPECT_GT(loop.Length(), 40.0f * 0.95f);
}

class SplineFollowerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.GetTime().SetFixedFrameDelta(0.1f);
        Engine::GameObject& track = world.CreateObject("Track");
        // Raised by one unit, so a follower that ignored the path object's transform would show up
        // at y = 0.
        track.GetTransform().SetPosition({0, 1, 0});
        path = track.AddComponent<Engine::SplinePath>();
        path->SetPoints({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}); // 10 units straight along +x
        Engine::GameObject& rider = world.CreateObject("Rider");
        follower = rider.AddComponent<Engine::SplineFollower>();
        follower->SetPath(path);
        follower->SetSpeed(10.0f);
        // The connection is kept in a member so that the subscription lasts for the whole test.
        connection = follower->EndReached.Subscribe([this] { ++ends; });
    }

    // Runs the frame steps in order: the time first, then the starts of new components, then the
    // update that moves the followers.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            world.GetTime().BeginFrame(0.1f);
            world.RunPendingStarts();
            world.DispatchUpdate();
        }
    }

    Engine::World world;
    Engine::SplinePath* path = nullptr;
    Engine::SplineFollower* follower = nullptr;
    // Declared after the world, so it is destroyed before the world and the follower it listens
    // to.
    Engine::ScopedConnection connection;
    int ends = 0;
};

TEST_F(SplineFollowerTest, ClampsAtTheEndReportsItOnceAndReverses)
{
    follower->StartMoving();
    Frames(1);
    EXPECT_NEAR(follower->RelativePosition(), 0.1f, 1e-5f);
    EXPECT_NEAR(follower->Owner().GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(follower->Owner().GetTransform().Position().y, 1.0f, 1e-5f) << "the path's object places it";
    // Sixteen steps would reach 1.6, so the follower is held at 1 for the last ones without
    // reporting again.
    Frames(15);
    EXPECT_FLOAT_EQ(follower->RelativePosition(), 1.0f);
    EXPECT_EQ(ends, 1) << "one report per arrival, however long it stays";
    // Waiting at the end still counts as moving, so the change of direction below is enough to set
    // it off again.
    EXPECT_TRUE(follower->IsMoving());

    follower->SetDirection(Engine::ESplineDirection::Backward);
    Frames(3);
    EXPECT_NEAR(follower->RelativePosition(), 0.7f, 1e-5f);
    // Ten steps back from 0.7 would reach -0.3, so it is held at 0 and reports a second arrival.
    Frames(10);
    EXPECT_FLOAT_EQ(follower->RelativePosition(), 0.0f);
    EXPECT_EQ(ends, 2);
}

TEST_F(SplineFollowerTest, StoppedOrDisabledFollowersStayPut)
{
    follower->SetRelativePosition(0.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(follower->RelativePosition(), 0.5f) << "not started";
    follower->StartMoving();
    // Disabling pauses the movement but does not cancel the start: after SetEnabled(true) it moves
    // on without another StartMoving.
    follower->SetEnabled(false);
    Frames(3);
    EXPECT_FLOAT_EQ(follower->RelativePosition(), 0.5f) << "disabled";
    follower->SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(follower->RelativePosition(), 0.6f, 1e-5f);
    follower->StopMoving();
    Frames(2);
    EXPECT_NEAR(follower->RelativePosition(), 0.6f, 1e-5f);
}

TEST_F(SplineFollowerTest, LoopModeWrapsAndReportsEachWrap)
{
    follower->SetEndMode(Engine::ESplineEndMode::Loop);
    follower->StartMoving();
    Frames(25); // two and a half lengths
    EXPECT_EQ(ends, 2);
    // 25 steps of 0.1 pass the end twice and leave 0.5. The tolerance is wider because the
    // rounding of many steps adds up.
    EXPECT_NEAR(follower->RelativePosition(), 0.5f, 1e-3f);
}

TEST_F(SplineFollowerTest, FastMovesReportEveryEndTheyReachInOneFrame)
{
    struct Case
    {
        const char* name;
        Engine::ESplineEndMode mode;
        Engine::ESplineDirection direction;
        float start;
        float speed; // units per second; a frame is 0.1 s on a 10-unit path
        int expectedEnds;
        float expectedRelative;
    };
    // Speed 200 covers 20 units or two lengths in a frame, yet a clamped follower reaches only one
    // end. Speed 250 covers 2.5 lengths: from 0 that gives 2.5, two wraps and 0.5 left; backward
    // from 0.8 it gives -1.7, two wraps and 0.3.
    const Case cases[] = {
        {"clamp, end to end backward", Engine::ESplineEndMode::Clamp, Engine::ESplineDirection::Backward,
         1.0f, 200.0f, 1, 0.0f},
        {"clamp, start to end forward", Engine::ESplineEndMode::Clamp, Engine::ESplineDirection::Forward,
         0.0f, 200.0f, 1, 1.0f},
        {"loop, two and a half lengths forward", Engine::ESplineEndMode::Loop,
         Engine::ESplineDirection::Forward, 0.0f, 250.0f, 2, 0.5f},
        {"loop, two and a half lengths backward", Engine::ESplineEndMode::Loop,
         Engine::ESplineDirection::Backward, 0.8f, 250.0f, 2, 0.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        follower->SetEndMode(c.mode);
        follower->SetDirection(c.direction);
        follower->SetSpeed(10.0f);
        // Arrive at the starting end by moving there, as a clamped follower
        // parked at an end does.
        follower->SetRelativePosition(c.start);
        follower->StartMoving();
        // Loop rows skip this, since a step past the end would wrap and lose the starting
        // position.
        if (c.mode == Engine::ESplineEndMode::Clamp)
        {
            follower->SetDirection(c.direction == Engine::ESplineDirection::Forward
                                       ? Engine::ESplineDirection::Backward
                                       : Engine::ESplineDirection::Forward);
            Frames(1);
            follower->SetDirection(c.direction);
        }
        // Reset after the warm-up frame, whose own arrival at the end must not be counted.
        ends = 0;
        follower->SetSpeed(c.speed);
        Frames(1);
        EXPECT_EQ(ends, c.expectedEnds);
        EXPECT_NEAR(follower->RelativePosition(), c.expectedRelative, 1e-4f);
        // The rows share one follower, so it is stopped before the next row places it.
        follower->StopMoving();
    }
}

TEST_F(SplineFollowerTest, AnEndHandlerThatStopsTheFollowerEndsTheReports)
{
    struct Case
    {
        const char* name;
        std::function<void(Engine::SplineFollower&)> onEnd;
    };
    const Case cases[] = {
        {"disables it", [](Engine::SplineFollower& f) { f.SetEnabled(false); }},
        {"deactivates its object", [](Engine::SplineFollower& f) { f.Owner().SetActive(false); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row gets a new rider, because the handler leaves the old one disabled or inactive.
        Engine::GameObject& rider = world.CreateObject("Fast rider");
        auto* fast = rider.AddComponent<Engine::SplineFollower>();
        fast->SetPath(path);
        fast->SetEndMode(Engine::ESplineEndMode::Loop);
        // 350 * 0.1 s is 35 units, so three ends lie within one frame. Hearing just one shows that
        // the follower looks at its own state again after each report.
        fast->SetSpeed(350.0f); // three and a half lengths a frame
        fast->StartMoving();
        int heard = 0;
        Engine::ScopedConnection end = fast->EndReached.Subscribe(
            [&]
            {
                ++heard;
                c.onEnd(*fast);
            });
        Frames(1);
        EXPECT_EQ(heard, 1);
        world.Destroy(rider);
        world.FlushDestroyed();
    }
    // Destroying it from the handler: deferred, so the call finishes safely.
    Engine::GameObject& rider = world.CreateObject("Doomed rider");
    auto* doomed = rider.AddComponent<Engine::SplineFollower>();
    doomed->SetPath(path);
    doomed->SetEndMode(Engine::ESplineEndMode::Loop);
    doomed->SetSpeed(350.0f);
    doomed->StartMoving();
    // Taken while the object exists; after the flush the plain reference can no longer be used to
    // ask about it.
    const Engine::Ref<Engine::GameObject> handle = rider.GetRef();
    int heard = 0;
    Engine::ScopedConnection end = doomed->EndReached.Subscribe(
        [&]
        {
            ++heard;
            world.Destroy(rider);
        });
    Frames(1);
    world.FlushDestroyed();
    EXPECT_FALSE(handle.IsValid());
    // Only a lower bound: Destroy does not take effect until the flush, so further ends of the
    // same frame may still be reported.
    EXPECT_GE(heard, 1);
}

TEST_F(SplineFollowerTest, AMirroredPathIsStillTravelled)
{
    path->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    // The length must stay positive under a negative scale, or the step of one unit would be
    // turned into a wrong relative move.
    EXPECT_FLOAT_EQ(path->WorldLength(), 10.0f);
    follower->StartMoving();
    Frames(1);
    EXPECT_NEAR(follower->RelativePosition(), 0.1f, 1e-5f);
    EXPECT_NEAR(follower->Owner().GetTransform().Position().x, -1.0f, 1e-4f);
}

TEST_F(SplineFollowerTest, ANonFiniteRelativePositionIsRefused)
{
    // Created before the bad calls so that it can record the failures they report.
    TestSupport::FailureRecorder failures;
    follower->SetRelativePosition(0.4f);
    for (float bad : {std::nanf(""), INFINITY, -INFINITY})
    {
        follower->SetRelativePosition(bad);
        EXPECT_FLOAT_EQ(follower->RelativePosition(), 0.4f) << bad;
        // The object's place is checked too, since a bad value could reach the transform even if
        // the stored position stayed right.
        EXPECT_NEAR(follower->Owner().GetTransform().Position().x, 4.0f, 1e-4f) << bad;
    }
    EXPECT_TRUE(failures.Saw("SplineFollower"));

    // A path point of no number is refused; the follower keeps its path.
    path->SetPoints({{0, 0, 0}, {std::nanf(""), 0, 0}});
    EXPECT_TRUE(failures.Saw("SplinePath"));
    // The whole list is refused, not just the bad point, so the old path of 10 units remains and
    // one more frame leads from 0.4 to 0.5.
    EXPECT_FLOAT_EQ(path->WorldLength(), 10.0f);
    follower->StartMoving();
    Frames(1);
    EXPECT_NEAR(follower->RelativePosition(), 0.5f, 1e-5f);
}

TEST_F(SplineFollowerTest, OrientationFollowsTheDirectionAndTurnsTheObjectWhenAsked)
{
    // The orientation turns +z, the object's forward axis, into the direction of travel, here +x.
    // Backward travel turns it round.
    const glm::vec3 forward = follower->OrientationAt(0.5f) * glm::vec3(0, 0, 1);
    EXPECT_GT(forward.x, 0.999f);
    follower->SetDirection(Engine::ESplineDirection::Backward);
    EXPECT_LT((follower->OrientationAt(0.5f) * glm::vec3(0, 0, 1)).x, -0.999f);
    EXPECT_EQ(follower->Owner().GetTransform().Forward(), glm::vec3(0, 0, 1)) << "not turned unless asked";
    follower->SetRotatesObject(true);
    // Setting a position applies the rotation as well, so no frame has to run before the check.
    follower->SetRelativePosition(0.25f);
    EXPECT_LT(follower->Owner().GetTransform().Forward().x, -0.999f);
}

TEST_F(SplineFollowerTest, NearestWorldPointWindsTheFollower)
{
    // The path runs along x at y = 1, so the offsets in y and z are at right angles to it and only
    // x = 7 of 10 counts.
    const float relative = path->NearestRelativeToWorld({7.0f, 4.0f, 2.0f});
    EXPECT_NEAR(relative, 0.7f, 1e-3f);
    follower->SetRelativePosition(relative);
    EXPECT_NEAR(follower->Owner().GetTransform().Position().x, 7.0f, 1e-3f);
}

TEST(SplineMeshTest, CableFollowsThePathAndRebuildsWhenItChanges)
{
    Engine::World world;
    Engine::GameObject& line = world.CreateObject("Zipline");
    Engine::SplinePath* path = line.AddComponent<Engine::SplinePath>();
    path->SetPoints(Arc());
    Engine::MeshFilter* filter = line.AddComponent<Engine::MeshFilter>();
    Engine::SplineMesh* mesh = line.AddComponent<Engine::SplineMesh>();
    mesh->radius = 0.1f;
    mesh->sides = 6;
    int rebuilt = 0;
    Engine::ScopedConnection c = mesh->Rebuilt.Subscribe([&] { ++rebuilt; });
    // Builds the first mesh and accounts for the first of the two rebuilds counted below.
    mesh->Refresh();
    const Engine::SplineMeshData& data = mesh->Mesh();
    ASSERT_FALSE(data.indices.empty());
    EXPECT_EQ(data.indices.size() % 3, 0u);
    EXPECT_EQ(data.positions.size(), data.normals.size());
    for (std::size_t i = 0; i < data.positions.size(); ++i)
    {
        // Every vertex sits on the tube's surface around the curve.
        const glm::vec3 p = data.positions[i];
        // The point on the centre line nearest to the vertex; the distance between the two should
        // be the tube's radius.
        const glm::vec3 axis = path->Curve().PointAt(path->Curve().NearestRelative(p));
        EXPECT_NEAR(glm::distance(p, axis), 0.1f, 0.01f);
        EXPECT_GT(glm::dot(data.normals[i], p - axis), 0.0f) << "normals point away from the axis";
        EXPECT_NEAR(glm::length(data.normals[i]), 1.0f, 1e-4f);
    }
    // Three indices make a triangle. The cross product of two edges gives the side it faces, which
    // must agree with the normal of its first corner, or the tube would appear inside out.
    for (std::size_t t = 0; t < data.indices.size(); t += 3)
    {
        const glm::vec3 a = data.positions[data.indices[t]];
        const glm::vec3 b = data.positions[data.indices[t + 1]];
        const glm::vec3 cc = data.positions[data.indices[t + 2]];
        const glm::vec3 face = glm::cross(b - a, cc - a);
        EXPECT_GT(glm::dot(face, data.normals[data.indices[t]]), 0.0f)
            << "triangle " << t / 3 << " faces out";
    }
    ASSERT_TRUE(filter->SharedMesh());
    EXPECT_EQ(filter->SharedMesh(), mesh->RenderMesh()) << "the renderer draws the generated mesh";
    EXPECT_EQ(filter->SharedMesh()->TriangleCount(), data.indices.size() / 3);
    // Copied before the path changes, because a new version number is how a change of the mesh's
    // contents shows.
    const std::uint64_t version = filter->SharedMesh()->Version();
    path->SetPoints({{0, 0, 0}, {0, 0, 1}});
    // Refresh accounts for one rebuild and SetPoints for the other, without a second call to
    // Refresh.
    EXPECT_EQ(rebuilt, 2);
    EXPECT_NE(filter->SharedMesh()->Version(), version);
    EXPECT_LT(mesh->Mesh().positions.size(), data.positions.size() + 1);
}

} // namespace
