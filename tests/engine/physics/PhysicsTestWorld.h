/*
 * Shared base for the physics world tests: it owns a world with ground, offers short ways to
 * create and remove bodies and colliders, and records what the simulation reports. Tests create
 * objects, call Run to step the world and gather its events, then ask KindsFor for the history of
 * one pair. Events pile up over successive Run calls until a test clears them.
 */
#pragma once

#include "engine/core/Assert.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine::Test
{

// A world with a static ground box whose top face is y = 0, stepped at the
// runtime's fixed step. Failed checks are recorded instead of aborting.
class PhysicsTestWorld : public ::testing::Test
{
protected:
    static constexpr float cStep = 0.02f;

    PhysicsTestWorld()
    {
        SetFailureHandler([this](const std::string& message) { failures.push_back(message); });
        ColliderDesc ground;
        ground.geometry = ColliderGeometry::Box({200.0f, 2.0f, 200.0f});
        ground.pose.position = {0.0f, -1.0f, 0.0f};
        ground.layer = cGroundLayer;
        groundCollider = world.CreateCollider(ground);
    }
    // The handler captures this, so it must not outlive the fixture. The reset runs before the
    // members are destroyed, while failures still exists.
    ~PhysicsTestWorld() override { ResetFailureHandler(); }

    // Differs from the helpers' default layer 0, so tests can filter the ground on its own.
    static constexpr int cGroundLayer = 3;

    BodyId Body(EBodyType type, glm::vec3 position, float mass = 1.0f)
    {
        BodyDesc desc;
        desc.type = type;
        desc.pose.position = position;
        desc.mass = mass;
        return world.CreateBody(desc);
    }

    // The collider's pose keeps its default; an offset from the body has to come from the
    // geometry's own centre.
    ColliderId Attach(BodyId body, const ColliderGeometry& geometry, bool trigger = false, int layer = 0)
    {
        ColliderDesc desc;
        desc.geometry = geometry;
        desc.body = body;
        desc.isTrigger = trigger;
        desc.layer = layer;
        return world.CreateCollider(desc);
    }

    // No body is set, which makes the collider static and its pose a world position.
    ColliderId StaticBox(glm::vec3 centre, glm::vec3 size, bool trigger = false, int layer = 0)
    {
        ColliderDesc desc;
        desc.geometry = ColliderGeometry::Box(size);
        desc.pose.position = centre;
        desc.isTrigger = trigger;
        desc.layer = layer;
        return world.CreateCollider(desc);
    }

    BodyId Ball(glm::vec3 position, float radius = 0.25f, int layer = 0, ColliderId* collider = nullptr)
    {
        const BodyId body = Body(EBodyType::Dynamic, position);
        const ColliderId c = Attach(body, ColliderGeometry::Sphere(radius), false, layer);
        if (collider)
            *collider = c;
        return body;
    }

    // Removes a body and its colliders (destroying only the body leaves them static).
    void Remove(BodyId body)
    {
        for (ColliderId c : world.GetBodyColliders(body))
            world.DestroyCollider(c);
        // Comes last because the colliders are looked up through the body.
        world.DestroyBody(body);
    }

    // Steps and keeps every event.
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            world.Step(cStep);
            for (const ContactEvent& e : world.TakeEvents())
                events.push_back(e);
        }
    }

    // The kinds seen for one pair, repeats of stays collapsed.
    std::vector<EContactKind> KindsFor(ColliderId a, ColliderId b) const
    {
        std::vector<EContactKind> kinds;
        for (const ContactEvent& e : events)
        {
            // The pair matches in either order, so callers needn't know which collider an event
            // names first.
            if (!((e.a == a && e.b == b) || (e.a == b && e.b == a)))
                continue;
            const bool stay = e.kind == EContactKind::TriggerStay || e.kind == EContactKind::CollisionStay;
            // Only neighbouring stays of the same kind are folded: stay, stay, exit, enter, stay
            // becomes stay, exit, enter, stay. Enters and exits are kept, so a duplicate shows up
            // in the result.
            if (stay && !kinds.empty() && kinds.back() == e.kind)
                continue;
            kinds.push_back(e.kind);
        }
        return kinds;
    }

    PhysicsWorld world;
    ColliderId groundCollider;
    std::vector<ContactEvent> events;
    std::vector<std::string> failures;
};

} // namespace Engine::Test
