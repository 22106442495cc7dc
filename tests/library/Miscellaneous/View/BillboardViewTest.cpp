/*
 * Checks that a billboard turns its forward axis towards its target within the same frame in which
 * the target was moved. The marker stays at the origin, so the target's normalized position is
 * also the expected direction.
 */
#include "library/Miscellaneous/View/BillboardView.h"

#include "engine/app/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace
{

using LibraryOrlix::Miscellaneous::View::BillboardView;

TEST(BillboardViewTest, FacesItsTargetAfterTheFramesMovementAndKeepsFacingOnTopOfIt)
{
    Engine::Runtime runtime;
    runtime.GetTime().SetFixedFrameDelta(0.02f);
    Engine::World& world = runtime.GetWorld();
    Engine::GameObject& marker = world.CreateObject("Marker");
    Engine::GameObject& target = world.CreateObject("Target");
    BillboardView& view = *marker.AddComponent<BillboardView>();
    view.lookAtTarget = &target;

    const glm::vec3 places[] = {{0, 0, 5}, {5, 0, 0}, {0, 3, -4}};
    for (const glm::vec3& place : places)
    {
        target.GetTransform().SetPosition(place);
        runtime.RunFrame(0.0f);
        const glm::vec3 forward = marker.GetTransform().Forward();
        // Two unit vectors have a dot product of 1 when they point the same way, which spares a
        // comparison of angles.
        EXPECT_NEAR(glm::dot(forward, glm::normalize(place)), 1.0f, 1e-4f);
    }

    // Without a camera controller it falls back to the target; on top of the
    // target it has no direction and keeps the last one.
    const glm::vec3 before = marker.GetTransform().Forward();
    // The marker is at the origin too, so the direction has zero length and can't be normalized.
    target.GetTransform().SetPosition({0, 0, 0});
    runtime.RunFrame(0.0f);
    EXPECT_NEAR(glm::dot(marker.GetTransform().Forward(), before), 1.0f, 1e-5f);
    // The last frame has no expectation after it; it just has to run with the target reference
    // empty.
    view.lookAtTarget.Reset();
    runtime.RunFrame(0.0f);
}

} // namespace
