/*
 * Runs a particle system on the CPU and works out how its particles look and how far they reach.
 * Simulate drives it: it ages and moves the living, removes the expired, then lets RunEmission
 * turn the elapsed time into births through EmitAt, and last decides whether to raise Finished.
 * Play rewinds the clock and burst counts but keeps the living particles. Colour and size over
 * lifetime are not stored; ColorOf, SizeOf and WorldBounds derive them on demand from age and
 * lifetime.
 */
#include "engine/render/particles/ParticleEmitter.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Engine
{
namespace
{
constexpr float cGravity = 9.81f;

// Shared by all emitters, hence atomic. The constructor moves it on by an odd step, so no value
// returns until the 64-bit counter has gone through its whole range.
std::atomic<std::uint64_t> gSeedCounter{0x9e3779b97f4a7c15ull};

// The longest of the three axis columns, because a particle's size is a single number: a scale of
// (1, 2, 3) gives 3.
float MaxScale(const glm::mat4& m)
{
    return std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}
} // namespace

// Needs the keys in ascending time. Before the first and after the last key the end colour holds;
// between keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way. Two keys at one time make a
// hard step: that exact time takes the first, anything later starts from the second.
Color Gradient::Evaluate(float t) const
{
    if (keys.empty())
        return Color::White();
    if (t <= keys.front().time)
        return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        if (t <= keys[i].time)
        {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return Color::Lerp(keys[i - 1].color, keys[i].color, f);
        }
    }
    return keys.back().color;
}

// The same walk as Gradient::Evaluate. Without keys it gives 1, which leaves the size it
// multiplies unchanged.
float Curve::Evaluate(float t) const
{
    if (keys.empty())
        return 1.0f;
    if (t <= keys.front().time)
        return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        if (t <= keys[i].time)
        {
            const float span = keys[i].time - keys[i - 1].time;
            const float f = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * f;
        }
    }
    return keys.back().value;
}

ParticleEmitter::ParticleEmitter(ParticleSettings settings) : mSettings(std::move(settings))
{
    // Seed 0 asks for a sequence of its own; any other seed makes the emitter repeat the same
    // draws.
    mRandomState =
        mSettings.randomSeed != 0 ? mSettings.randomSeed : gSeedCounter.fetch_add(0x632be59bd9b4e019ull);
}

float ParticleEmitter::Random01()
{
    // splitmix64: small, fast and good enough for visuals.
    std::uint64_t z = (mRandomState += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits over 2^24: a float holds both exactly, so the result can be 0 but never
    // rounds up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// Takes one draw even when min equals max, so narrowing a range does not shift the draws that
// follow.
float ParticleEmitter::Pick(const MinMaxFloat& range)
{
    return range.min + (range.max - range.min) * Random01();
}

bool ParticleEmitter::IsEmitting() const
{
    return mPlaying && mSettings.emissionEnabled && (mSettings.looping || mTime < mSettings.duration);
}

void ParticleEmitter::Play()
{
    // A one-shot past its duration no longer emits, so Play restarts it even while its last
    // particles live. With emission switched off, Play rewinds as well.
    if (mPlaying && IsEmitting())
        return;
    mPlaying = true;
    mFinishedRaised = false;
    mTime = 0.0f;
    mRateAccumulator = 0.0f;
    mBurstCyclesDone.assign(mSettings.bursts.size(), 0);
}

// Finished is not raised from here. The next Simulate that finds no particles left does that, also
// after a clear.
void ParticleEmitter::Stop(bool clear)
{
    mPlaying = false;
    if (clear)
        Clear();
}

void ParticleEmitter::Clear()
{
    mParticles.clear();
}

void ParticleEmitter::Emit(int count)
{
    // Before the first Simulate this is the identity, so particles are born around the origin.
    EmitAt(count, mLastTransform);
}

// Births beyond maxParticles are dropped, not put off: with 95 alive and a limit of 100, a count
// of 10 adds 5.
void ParticleEmitter::EmitAt(int count, const glm::mat4& localToWorld)
{
    const bool world = mSettings.simulationSpace == EParticleSpace::World;
    const float scale = MaxScale(localToWorld);
    for (int i = 0; i < count && static_cast<int>(mParticles.size()) < mSettings.maxParticles; ++i)
    {
        glm::vec3 position(0.0f);
        glm::vec3 direction(0.0f, 0.0f, 1.0f);
        const float azimuth = glm::two_pi<float>() * Random01();
        switch (mSettings.shape)
        {
        case EParticleShape::Point:
            break;
        case EParticleShape::Sphere:
        case EParticleShape::Hemisphere:
        {
            // An even draw of z covers the surface of a sphere evenly. The hemisphere keeps z at 0
            // or above, the side that faces along local +z.
            const float z = mSettings.shape == EParticleShape::Sphere ? Random01() * 2.0f - 1.0f : Random01();
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {r * std::cos(azimuth), r * std::sin(azimuth), z};
            // The cube root fills the volume evenly; a plain draw would crowd the centre. A draw
            // of 0.125 lands at half the radius.
            position = direction * (mSettings.shapeRadius * std::cbrt(Random01()));
            break;
        }
        case EParticleShape::Cone:
        {
            // The square root does the same for the area of a disc: a draw of 0.25 lands at half
            // the radius.
            const float radial = std::sqrt(Random01());
            const glm::vec2 disc(std::cos(azimuth) * radial, std::sin(azimuth) * radial);
            position = glm::vec3(disc * mSettings.shapeRadius, 0.0f);
            // Directions fan out with the distance from the axis, as a cone does.
            const float spread = std::tan(glm::radians(std::clamp(mSettings.shapeAngle, 0.0f, 89.0f)));
            // On the axis particles go straight along +z; at the rim they lean by nearly the full
            // angle, so 45 degrees gives a spread of 1. The clamp at 89 is there because the
            // tangent grows without limit towards 90.
            direction = glm::normalize(glm::vec3(disc * spread, 1.0f));
            break;
        }
        case EParticleShape::Box:
            position = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * mSettings.shapeBoxSize;
            break;
        }
        Particle p;
        const float speed = Pick(mSettings.startSpeed);
        // The floor keeps age / lifetime from dividing by zero in ColorOf and SizeOf.
        p.lifetime = std::max(Pick(mSettings.startLifetime), 1e-4f);
        p.startSize = Pick(mSettings.startSize);
        p.rotation = Pick(mSettings.startRotation);
        // One draw for all four channels, so the colour lies on the straight blend between the two
        // ends.
        p.startColor = Color::Lerp(mSettings.startColor.min, mSettings.startColor.max, Random01());
        if (world)
        {
            // In world space the transform is applied once, at birth, and later moves of the
            // emitter leave the particle alone. The velocity takes the scale too, so an emitter
            // scaled by 2 throws twice as fast.
            p.position = glm::vec3(localToWorld * glm::vec4(position, 1.0f));
            p.velocity = glm::mat3(localToWorld) * (direction * speed);
            p.startSize *= scale;
        }
        else
        {
            p.position = position;
            p.velocity = direction * speed;
        }
        mParticles.push_back(p);
    }
}

// Covers one stretch of a single cycle; `from` and `to` count from the start of that cycle. Only
// the rate uses `from`, while bursts rely on their own counters.
void ParticleEmitter::RunEmission(float from, float to, const glm::mat4& localToWorld, bool emit)
{
    if (emit)
    {
        // The fraction is carried over: at 10 per second and steps of 0.25, the first step emits 2
        // and keeps 0.5, the next emits 3.
        mRateAccumulator += mSettings.rateOverTime * (to - from);
        const int fromRate = static_cast<int>(mRateAccumulator);
        mRateAccumulator -= static_cast<float>(fromRate);
        EmitAt(fromRate, localToWorld);
    }
    // With emission off the bursts still follow the clock: those that fall
    // in the silence are spent, not saved for the moment it ends.
    mBurstCyclesDone.resize(mSettings.bursts.size(), 0);
    for (std::size_t i = 0; i < mSettings.bursts.size(); ++i)
    {
        const ParticleBurst& burst = mSettings.bursts[i];
        // Cycle k is due at time + k * interval. With time 0.5, interval 0.25 and 3 cycles, a
        // first step ending at 0.8 fires two. The counter stops a burst that falls exactly on `to`
        // from firing again in the next step.
        while (mBurstCyclesDone[i] < std::max(burst.cycles, 1) &&
               burst.time + static_cast<float>(mBurstCyclesDone[i]) * burst.interval <= to)
        {
            if (emit)
                EmitAt(burst.count, localToWorld);
            ++mBurstCyclesDone[i];
        }
    }
}

void ParticleEmitter::Simulate(float deltaTime, const glm::mat4& localToWorld)
{
    // Kept even while stopped, for a later Emit.
    mLastTransform = localToWorld;
    // A step of no real length is no step: NaN would stay in every age and
    // in the clock for good (std::max lets it through).
    deltaTime = std::isfinite(deltaTime) ? std::max(deltaTime, 0.0f) : 0.0f;

    // Age and move what is there first, so particles born this step start
    // exactly at the emitter.
    glm::vec3 gravity(0.0f, -cGravity * mSettings.gravityModifier, 0.0f);
    // Gravity pulls down in the world, but local particles are transformed when drawn, so it is
    // taken back through the inverse first. Under a scale of 2 it is halved here and doubled again
    // by the transform.
    if (mSettings.simulationSpace == EParticleSpace::Local)
        gravity = glm::inverse(glm::mat3(localToWorld)) * gravity;
    for (Particle& p : mParticles)
    {
        p.age += deltaTime;
        // Velocity changes before position, so the move already uses the new speed and the path
        // depends slightly on the step length.
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
    }
    // Done before emission, so the freed places count towards maxParticles in this same step.
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (mPlaying)
    {
        // Without a floor above zero the wrap loop below would never bring `to` down.
        const float duration = std::max(mSettings.duration, 1e-4f);
        float from = mTime;
        float to = mTime + deltaTime;
        const bool emit = mSettings.emissionEnabled;
        if (mSettings.looping)
        {
            // Every wrap starts the bursts' counts over, emitting or not.
            while (to >= duration)
            {
                // With duration 2, a clock at 1.5 and a step of 3, this runs 1.5 to 2 and 0 to 2,
                // and the call after the loop runs 0 to 0.5.
                RunEmission(from, duration, localToWorld, emit);
                mBurstCyclesDone.assign(mSettings.bursts.size(), 0);
                from = 0.0f;
                to -= duration;
            }
            RunEmission(from, to, localToWorld, emit);
        }
        else if (from < duration)
        {
            // Cut at the end, so a long last step emits only for the time that was left; bursts
            // timed after the duration never fire.
            RunEmission(from, std::min(to, duration), localToWorld, emit);
        }
        mTime = to;
        // A one-shot stays playing until its last particle is gone. This must follow the emission,
        // which may just have added some.
        if (!mSettings.looping && mTime >= duration && mParticles.empty())
            mPlaying = false;
    }

    // A looping system that is silent for now is not finished. The flag starts out true, so an
    // emitter that was never played raises nothing.
    if (!mFinishedRaised && !IsAlive() && !(mPlaying && mSettings.looping))
    {
        // Set before the call, so that a handler that calls Play, which resets the flag, is not
        // overruled afterwards.
        mFinishedRaised = true;
        Finished.Invoke();
    }
}

// Multiplies channel by channel, alpha included: 0.5 at the start and 0.5 from the gradient give
// 0.25.
Color ParticleEmitter::ColorOf(const Particle& p) const
{
    if (!mSettings.colorOverLifetimeEnabled)
        return p.startColor;
    const Color over = mSettings.colorOverLifetime.Evaluate(p.age / p.lifetime);
    return {p.startColor.r * over.r, p.startColor.g * over.g, p.startColor.b * over.b,
            p.startColor.a * over.a};
}

float ParticleEmitter::SizeOf(const Particle& p, const glm::mat4& localToWorld) const
{
    float size = p.startSize;
    if (mSettings.sizeOverLifetimeEnabled)
        size *= mSettings.sizeOverLifetime.Evaluate(p.age / p.lifetime);
    // World-space particles got the scale at birth; applying it here as well would count it twice.
    if (mSettings.simulationSpace == EParticleSpace::Local)
        size *= MaxScale(localToWorld);
    return size;
}

std::optional<Bounds> ParticleEmitter::WorldBounds(const glm::mat4& localToWorld) const
{
    std::optional<Bounds> bounds;
    const bool local = mSettings.simulationSpace == EParticleSpace::Local;
    const bool stretched = mSettings.renderMode == EParticleRenderMode::StretchedBillboard;
    const glm::mat3 toWorldDirection(localToWorld);
    for (const Particle& p : mParticles)
    {
        const glm::vec3 center = local ? glm::vec3(localToWorld * glm::vec4(p.position, 1.0f)) : p.position;
        // Pad by the farthest corner of the quad as drawn: it faces the
        // camera (turned by the particle's rotation, or stretched along the
        // velocity), so from some view each corner reaches along any axis.
        const float size = std::abs(SizeOf(p, localToWorld));
        float halfExtent = size * 0.5f * glm::root_two<float>();
        if (stretched)
        {
            const float speed = glm::length(local ? toWorldDirection * p.velocity : p.velocity);
            // For size 1, lengthScale 2, speed 4 and velocityScale 0.5, `along` is 2 and `side`
            // 0.5, so the corner lies about 2.06 from the centre.
            const float along = 0.5f * (size * mSettings.lengthScale + speed * mSettings.velocityScale);
            const float side = 0.5f * size;
            halfExtent = std::sqrt(along * along + side * side);
        }
        const Bounds box = Bounds::FromCenterSize(center, glm::vec3(2.0f * halfExtent));
        if (bounds)
            bounds->Encapsulate(box);
        else
            bounds = box;
    }
    return bounds;
}

} // namespace Engine
