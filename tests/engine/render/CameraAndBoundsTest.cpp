/*
 * Checks the camera's conversions between world, screen and viewport points, and the box that
 * RenderBounds::Calculate puts around an object hierarchy. Each test builds a small World, adds
 * components to its objects and compares points within a tolerance. The bounds test keeps changing
 * one hierarchy, so its later expectations depend on the earlier steps.
 */
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderBounds.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

namespace
{

using namespace Engine;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(CameraTest, WorldScreenWorldRoundTrip)
{
    World world;
    GameObject& object = world.CreateObject("Camera");
    object.GetTransform().SetPosition({3.0f, 7.0f, -9.0f});
    object.GetTransform().SetEulerAngles({30.0f, 20.0f, 0.0f});
    Camera* camera = object.AddComponent<Camera>();
    camera->SetTargetSize({540, 960});
    for (const glm::vec3& point :
         {glm::vec3(0, 0, 0), glm::vec3(5, 1, 10), glm::vec3(-4, 3, 2), glm::vec3(2, 0, 40)})
    {
        // The z of the screen point carries the depth, which is what lets ScreenToWorldPoint
        // recover the full 3D point from it.
        const glm::vec3 screen = camera->WorldToScreenPoint(point);
        EXPECT_GT(screen.z, 0.0f);
        ExpectNear(camera->ScreenToWorldPoint(screen), point, 1e-3f);
        ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(point)), point, 1e-3f);
    }
}

TEST(CameraTest, ScreenOriginIsBottomLeftAndZIsDistanceAhead)
{
    World world;
    GameObject& object = world.CreateObject("Camera");
    Camera* camera = object.AddComponent<Camera>();
    camera->SetTargetSize({540, 960});
    // The camera is left at its default pose, so a point straight ahead on +z lands in the middle
    // of the target: 540 / 2 = 270 and 960 / 2 = 480.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {270.0f, 480.0f, 10.0f}, 1e-3f);
    const glm::vec3 upRight = camera->WorldToScreenPoint({1, 1, 10});
    EXPECT_GT(upRight.x, 270.0f); // +x is right on screen
    EXPECT_GT(upRight.y, 480.0f); // +y is up on screen
    // Viewport x and y are the pixel position divided by the target size, while z passes through
    // unchanged.
    ExpectNear(camera->ScreenToViewportPoint({540.0f, 960.0f, 1.0f}), {1.0f, 1.0f, 1.0f}, 1e-5f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).z, 0.0f); // behind
}

// Adds a box whose position is relative to parent and returns its renderer, through which the
// caller can reach the object to nest or deactivate it.
MeshRenderer& AddBox(World& world, Transform* parent, const glm::vec3& position)
{
    GameObject& box = world.CreateObject("Box", parent);
    box.GetTransform().SetLocalPosition(position);
    box.AddComponent<MeshFilter>(Primitives::Box());
    return *box.AddComponent<MeshRenderer>(std::make_shared<Material>("M"));
}

TEST(RenderBoundsTest, UnionOfAHierarchyLeavesParticlesOut)
{
    World world;
    GameObject& root = world.CreateObject("Root");
    // Without any renderer the result is an empty optional, not a zero-sized box at the origin.
    EXPECT_FALSE(RenderBounds::Calculate(root).has_value());

    AddBox(world, &root.GetTransform(), {0, 0, 0});
    MeshRenderer& child = AddBox(world, &root.GetTransform(), {4, 0, 0});
    AddBox(world, &child.GetTransform(), {0, 0, 3}); // grandchild at (4, 0, 3)
    GameObject& fx = world.CreateObject("Fx", &root.GetTransform());
    // Placed far to the left so that counting the particles would pull the minimum x well below
    // -0.5.
    fx.GetTransform().SetLocalPosition({-50, 0, 0});
    ParticleSystem* particles = fx.AddComponent<ParticleSystem>();
    particles->Emit(20);

    const auto bounds = RenderBounds::Calculate(root);
    ASSERT_TRUE(bounds.has_value());
    // The boxes reach 0.5 from their centres. With centres at x = 0 and 4 and at z = 0 and 3, the
    // union runs from -0.5 to 4.5 in x and to 3.5 in z.
    ExpectNear(bounds->Min(), {-0.5f, -0.5f, -0.5f}, 1e-4f);
    ExpectNear(bounds->Max(), {4.5f, 0.5f, 3.5f}, 1e-4f);

    // Inactive objects and disabled renderers do not count; lines do.
    child.Owner().SetActive(false);
    // Deactivating the child also drops the grandchild parented to it, leaving the box at the
    // origin and a maximum of 0.5 on each axis.
    ExpectNear(RenderBounds::Calculate(root)->Max(), {0.5f, 0.5f, 0.5f}, 1e-4f);
    GameObject& laser = world.CreateObject("Laser", &root.GetTransform());
    LineRenderer* line = laser.AddComponent<LineRenderer>();
    line->useWorldSpace = true;
    line->SetPositions({{0, 0, 0}, {0, 0, 10}});
    // With zero width the line adds no thickness, so the maximum z is its end point, 10.
    line->startWidth = line->endWidth = 0.0f;
    EXPECT_NEAR(RenderBounds::Calculate(root)->Max().z, 10.0f, 1e-4f);
}

} // namespace
