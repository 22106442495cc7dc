#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <random>

namespace Engine
{

// A seeded random source. The distributions are our own so that a seed gives
// the same sequence on every platform and standard library (replays, tests).
class Random
{
public:
    explicit Random(std::uint64_t seed = 0x5eedu) : mEngine(seed) {}

    // The game-wide source.
    static Random& Global();
    void Seed(std::uint64_t seed) { mEngine.seed(seed); }

    // [0, 1] inclusive.
    float Value();
    // Real in [min, max], both inclusive.
    float Range(float min, float max);
    // Integer in [min, max): max is exclusive; min when max <= min.
    int Range(int min, int max);
    // Integer in [0, count); 0 when count <= 0.
    int Next(int count) { return Range(0, count); }
    glm::vec3 OnUnitSphere();
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();

private:
    std::uint32_t Bits() { return static_cast<std::uint32_t>(mEngine()); }
    std::mt19937_64 mEngine;
};

} // namespace Engine
