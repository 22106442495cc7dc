#pragma once

#include "engine/physics/RagdollSettings.h"

#include <glm/vec3.hpp>

#include <vector>

// The level-like world of the physics benchmark, as plain data, so the
// engine run and the raw-Bullet twin build exactly the same thing.
namespace Bench::Physics
{

struct BoxSpec
{
    glm::vec3 centre;
    glm::vec3 size;
};

struct Scene
{
    std::vector<BoxSpec> boxes;          // static, on the ground (top face y = 0)
    std::vector<glm::vec3> characters;   // feet positions of the capsules
    std::vector<glm::vec3> ragdollRoots; // where each ragdoll is dropped from
    Engine::RagdollSettings ragdoll;
};

constexpr float cStep = 0.02f;
constexpr float cCapsuleRadius = 0.35f;
constexpr float cCapsuleHeight = 1.8f;
constexpr float cCharacterMass = 70.0f;
constexpr float cCharacterSpeed = 3.0f;
constexpr int cRelaunchEvery = 75; // steps between re-drops of the ragdolls

Scene MakeScene();

// Walking direction of character i at step s (a slow circle).
glm::vec3 WalkDirection(int character, int step);

// The queries of one character per step, as both runs make them.
struct Probe
{
    glm::vec3 sightFrom, sightDir; // 20 m
    glm::vec3 downFrom;            // 2 m, straight down
    glm::vec3 sideFrom, sideDir;   // 5 m
    glm::vec3 groundFrom;          // sphere 0.1 cast down 1 m
    glm::vec3 reachCentre;         // overlap sphere 1 m
};
Probe MakeProbe(const glm::vec3& feet, const glm::vec3& forward);

struct RawResult
{
    double stepMs = 0.0;
    long hits = 0; // a checksum that the queries found something
};

// Runs `steps` steps of the raw-Bullet twin, timing step + queries of each.
class RawWorld;
RawWorld* CreateRawWorld(const Scene& scene);
void DestroyRawWorld(RawWorld* world);
// Appends one duration (ms) per step to `samples`; returns hits seen.
long RunRaw(RawWorld& world, int steps, std::vector<double>& samples);

} // namespace Bench::Physics
