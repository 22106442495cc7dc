#pragma once

#include "engine/render/Color.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Engine
{

// A value picked uniformly between min and max for each new particle.
struct MinMaxFloat
{
    float min = 0.0f;
    float max = 0.0f;
    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float value) : min(value), max(value) {}
    constexpr MinMaxFloat(float low, float high) : min(low), max(high) {}
};

// A colour picked between two colours (one random blend per particle).
struct MinMaxColor
{
    Color min = Color::White();
    Color max = Color::White();
    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(const Color& value) : min(value), max(value) {}
    constexpr MinMaxColor(const Color& low, const Color& high) : min(low), max(high) {}
};

// Piecewise-linear colour over normalised time; empty = white.
struct Gradient
{
    struct Key
    {
        float time;
        Color color;
    };
    std::vector<Key> keys; // ascending time
    Color Evaluate(float t) const;
};

// Piecewise-linear value over normalised time; empty = 1.
struct Curve
{
    struct Key
    {
        float time;
        float value;
    };
    std::vector<Key> keys; // ascending time
    float Evaluate(float t) const;
};

struct ParticleBurst
{
    float time = 0.0f; // seconds into each cycle of the system
    int count = 10;
    int cycles = 1;
    float interval = 0.01f; // seconds between cycles of this burst
};

enum class EParticleShape
{
    Point,
    Sphere,     // directions all around, positions inside the radius
    Hemisphere, // the +z half of a sphere
    Cone,       // along local +z, opening by `shapeAngle`, from a disc of `shapeRadius`
    Box,        // positions inside `shapeBoxSize`, directions along +z
};

enum class EParticleSpace
{
    Local, // particles move with the emitter's transform
    World, // particles stay where they were emitted
};

enum class EParticleRenderMode
{
    Billboard,
    StretchedBillboard, // stretched along the velocity (sparks)
};

// Data of one particle system (the component copies it). Defaults are the
// usual editor defaults.
struct ParticleSettings
{
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxFloat startRotation{0.0f}; // degrees, billboards only
    MinMaxColor startColor{};
    float gravityModifier = 0.0f; // times 9.81 m/s^2 downwards in world space
    EParticleSpace simulationSpace = EParticleSpace::Local;
    int maxParticles = 1000;

    bool emissionEnabled = true;
    float rateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;

    EParticleShape shape = EParticleShape::Cone;
    float shapeAngle = 25.0f; // degrees
    float shapeRadius = 1.0f;
    glm::vec3 shapeBoxSize{1.0f};

    // By default a particle fades out and shrinks towards the end of its
    // life, so a system nobody styled still reads as soft puffs (with the
    // round default texture), not as squares that blink out.
    bool colorOverLifetimeEnabled = true;
    Gradient colorOverLifetime{
        {{0.0f, Color::White()}, {1.0f, Color(1.0f, 1.0f, 1.0f, 0.0f)}}}; // multiplies the start colour
    bool sizeOverLifetimeEnabled = true;
    Curve sizeOverLifetime{{{0.0f, 1.0f}, {1.0f, 0.4f}}}; // multiplies the start size

    EParticleRenderMode renderMode = EParticleRenderMode::Billboard;
    float lengthScale = 2.0f; // stretched: length = size * lengthScale + speed * velocityScale
    float velocityScale = 0.0f;
    std::uint32_t randomSeed = 0; // 0: a different seed per system
};

} // namespace Engine
