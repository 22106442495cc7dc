/*
 * Builds the data for both physics runs and works out where a character walks and what it queries
 * at a given step. MakeScene is called once and its result goes to both worlds. WalkDirection and
 * MakeProbe keep no state, so equal inputs give both runs equal velocities and queries.
 */
#include "bench/PhysicsBenchWorld.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdint>

namespace Bench::Physics
{

Scene MakeScene()
{
    Scene scene;
    std::uint32_t seed = 12345u;
    auto next = [&]()
    {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give a value from 0 up to but not including 1, which a float
        // holds exactly.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // 200 boxes scattered over 80 x 80 m, keeping clear of the walking area.
    while (scene.boxes.size() < 200)
    {
        const glm::vec3 size(1.0f + 2.0f * next(), 0.5f + 2.5f * next(), 1.0f + 2.0f * next());
        const glm::vec3 centre(-40.0f + 80.0f * next(), size.y * 0.5f, -40.0f + 80.0f * next());
        if (std::abs(centre.x) < 14.0f && std::abs(centre.z) < 14.0f)
            continue;
        scene.boxes.push_back({centre, size});
    }
    // Six columns by five rows, 4 m apart: i = 7 lands at x = -6, z = -4.
    for (int i = 0; i < 30; ++i)
        scene.characters.push_back(
            {-10.0f + 4.0f * static_cast<float>(i % 6), 0.0f, -8.0f + 4.0f * static_cast<float>(i / 6)});
    for (int i = 0; i < 10; ++i)
        scene.ragdollRoots.push_back(
            {-9.0f + 2.0f * static_cast<float>(i), 1.5f + 0.3f * static_cast<float>(i % 3), 11.0f});
    scene.ragdoll = Engine::RagdollSettings::Humanoid(1.8f, 70.0f);
    return scene;
}

glm::vec3 WalkDirection(int character, int step)
{
    // At 0.02 s a step this turns 0.5 rad/s, which at 3 m/s makes a circle of 6 m radius.
    const float angle = 0.7f * static_cast<float>(character) + 0.01f * static_cast<float>(step);
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

Probe MakeProbe(const glm::vec3& feet, const glm::vec3& forward)
{
    Probe p;
    const glm::vec3 eye = feet + glm::vec3(0, 1.6f, 0);
    // Starts 5 cm outside the capsule, so the ray doesn't begin inside its own character.
    p.sightFrom = eye + forward * (cCapsuleRadius + 0.05f);
    p.sightDir = forward;
    p.downFrom = feet + glm::vec3(0, 0.5f, 0) + forward * (cCapsuleRadius + 0.05f);
    const glm::vec3 side(-forward.z, 0.0f, forward.x);
    p.sideFrom = feet + glm::vec3(0, 1.0f, 0) + side * (cCapsuleRadius + 0.05f);
    p.sideDir = side;
    // Starts clear of the ground so that the cast sweeps (the dearer path).
    p.groundFrom = feet + glm::vec3(0, 0.3f, 0) + forward * (cCapsuleRadius + 0.15f);
    p.reachCentre = feet + glm::vec3(0, 1.0f, 0) + forward * 0.8f;
    return p;
}

} // namespace Bench::Physics
