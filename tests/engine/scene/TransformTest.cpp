/*
 * Pins down the conventions of the math helpers and of Transform with values that can be worked
 * out by hand. Angles are in degrees, +Z is forward, +Y is up, and positive yaw turns forward
 * towards +X. The Transform tests then check how a parent's position, rotation and scale combine
 * with a child's local pose, and what reparenting and reordering change.
 */
#include "engine/math/Math.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace
{

// The tolerance is absolute, so callers comparing angles in the hundreds pass a wider one.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct EulerCase
{
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 up;
};

class EulerTest : public ::testing::TestWithParam<EulerCase>
{
};

TEST_P(EulerTest, ConventionAndRoundTrip)
{
    const EulerCase c = GetParam();
    const glm::quat q = Engine::Math::FromEuler(c.euler);
    ExpectNear(q * Engine::Math::cForward, c.forward);
    ExpectNear(q * Engine::Math::cUp, c.up);
    // Compares rotations and not angles, because several Euler triples can describe the same
    // rotation, above all when looking straight up.
    const glm::quat back = Engine::Math::FromEuler(Engine::Math::ToEuler(q));
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    EXPECT_NEAR(std::abs(glm::dot(back, q)), 1.0f, 1e-5f);
}

// Roll is applied first, then pitch, then yaw. In the mixed case roll leaves forward alone, which
// gives (cos 30 * sin 45, -sin 30, cos 30 * cos 45) = (0.6124, -0.5, 0.6124).
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerTest,
    ::testing::Values(EulerCase{{0, 180, 0}, {0, 0, -1}, {0, 1, 0}}, // yaw 180 faces back
                      EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},   // positive yaw turns right
                      EulerCase{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // positive pitch looks down
                      EulerCase{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},  // positive roll tips up to the left
                      EulerCase{{30, 45, 10}, {0.6124f, -0.5f, 0.6124f}, {0.2254f, 0.8529f, 0.4710f}},
                      EulerCase{{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}})); // straight up: gimbal case

TEST(TransformTest, EulerReadsBackInZeroTo360)
{
    // Each angle wraps by a full turn: -10 to 350, -30 to 330 and 370 to 10.
    const glm::vec3 e = Engine::Math::ToEuler(Engine::Math::FromEuler({-10, -30, 370}));
    ExpectNear(e, {350, 330, 10}, 1e-3f);
}

TEST(TransformTest, WorldAndLocalConversions)
{
    Engine::World world;
    Engine::GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetPosition({1, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    Engine::GameObject& child = world.CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});
    Engine::Transform& t = child.GetTransform();

    // The local {0, 0, 1} is scaled to {0, 0, 2}, turned by yaw 90 to {2, 0, 0} and moved by the
    // parent to {3, 0, 0}.
    ExpectNear(t.Position(), {3, 0, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Right(), {0, 0, -1});
    ExpectNear(parent.GetTransform().TransformPoint({0, 0, 1}), {3, 0, 0});
    ExpectNear(parent.GetTransform().InverseTransformPoint({3, 0, 0}), {0, 0, 1});
    ExpectNear(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent.GetTransform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    // A vector keeps the scale of 2 but not the position; a direction, as above, keeps neither.
    ExpectNear(parent.GetTransform().TransformVector({0, 0, 1}), {2, 0, 0});

    t.SetPosition({1, 4, 0});
    // The world offset from the parent is {0, 4, 0}. Yaw does not affect it, and dividing by the
    // scale of 2 gives {0, 2, 0}.
    ExpectNear(t.LocalPosition(), {0, 2, 0});
    t.SetForward({0, 0, -1});
    ExpectNear(t.Forward(), {0, 0, -1});

    // Moving the parent moves the cached world pose of the child.
    const std::uint32_t version = t.WorldVersion();
    parent.GetTransform().SetPosition({0, 0, 0});
    ExpectNear(t.Position(), {0, 4, 0});
    EXPECT_NE(t.WorldVersion(), version);
}

TEST(TransformTest, ReparentingKeepsOrReplacesTheWorldPose)
{
    Engine::World world;
    Engine::GameObject& a = world.CreateObject("a");
    a.GetTransform().SetPosition({5, 0, 0});
    a.GetTransform().SetEulerAngles({0, 90, 0});
    Engine::GameObject& item = world.CreateObject("item");
    item.GetTransform().SetPosition({5, 0, 2});

    item.GetTransform().SetParent(&a.GetTransform(), true);
    ExpectNear(item.GetTransform().Position(), {5, 0, 2});
    // The world offset is {0, 0, 2}, and undoing the yaw of 90 turns +Z into -X.
    ExpectNear(item.GetTransform().LocalPosition(), {-2, 0, 0});

    // With no second argument the world pose is kept, as with true.
    item.GetTransform().SetParent(nullptr);
    ExpectNear(item.GetTransform().Position(), {5, 0, 2});
    EXPECT_EQ(world.Roots().back(), &item);

    item.GetTransform().SetLocalPosition({0, 0, 1});
    item.GetTransform().SetParent(&a.GetTransform(), false);
    ExpectNear(item.GetTransform().LocalPosition(), {0, 0, 1});
    // Here the local pose is kept, so yaw turns {0, 0, 1} into {1, 0, 0}, added to the parent's 5.
    ExpectNear(item.GetTransform().Position(), {6, 0, 0});
}

TEST(TransformTest, SiblingOrder)
{
    Engine::World world;
    Engine::GameObject& parent = world.CreateObject("parent");
    for (const char* name : {"a", "b", "c"})
        world.CreateObject(name, &parent.GetTransform());
    Engine::Transform& p = parent.GetTransform();
    // The order goes from a, b, c to b, c, a.
    p.GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(p.GetChild(0)->Owner().Name(), "b");
    EXPECT_EQ(p.GetChild(2)->Owner().Name(), "a");
    EXPECT_EQ(p.Find("c")->SiblingIndex(), 1u);
}

TEST(MathTest, AngleHelpers)
{
    using namespace Engine::Math;
    EXPECT_NEAR(Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, cUp), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle2D({1, 0}, {0, 1}), 90.0f, 1e-4f);
    // Takes the short way across zero: from 350 to 10 is +20, not -340.
    EXPECT_NEAR(DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
    EXPECT_NEAR(DeltaAngle(10.0f, 350.0f), -20.0f, 1e-4f);
    EXPECT_NEAR(Yaw(FromEuler({0, 270, 0})), 270.0f, 1e-3f);
    ExpectNear(LookRotation({0, 0, -1}) * cForward, {0, 0, -1});
    // This direction is parallel to the up axis, so up alone cannot settle the roll.
    ExpectNear(LookRotation({0, 1, 0}) * cForward, {0, 1, 0});
    // A factor of 2 is clamped to 1 and stops at yaw 90.
    ExpectNear(Nlerp(glm::quat(1, 0, 0, 0), FromEuler({0, 90, 0}), 2.0f) * cForward, {1, 0, 0});
}

} // namespace
