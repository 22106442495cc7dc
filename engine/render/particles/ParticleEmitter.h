#pragma once

#include "engine/core/Event.h"
#include "engine/render/Bounds.h"
#include "engine/render/particles/ParticleSettings.h"

#include <glm/mat4x4.hpp>

#include <optional>
#include <vector>

namespace Engine
{

struct Particle
{
    glm::vec3 position{0.0f}; // in the simulation space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f; // already scaled by the emitter's transform in world space
    float rotation = 0.0f;  // degrees
    Color startColor;
};

// The CPU simulation of one particle system: emission (rate, bursts),
// motion with gravity, ageing and the per-lifetime modules. It knows nothing
// of scene objects; the caller passes the emitter's transform each step.
class ParticleEmitter
{
public:
    explicit ParticleEmitter(ParticleSettings settings = {});
    // A copy is a new emitter with the same settings: particles, clock and
    // random sequence are the original's own (an instantiated effect starts
    // from the beginning, with a sequence of its own unless seeded).
    ParticleEmitter(const ParticleEmitter& other) : ParticleEmitter(other.mSettings) {}
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    const ParticleSettings& Settings() const { return mSettings; }
    // Changes apply from the next step; running particles keep their values.
    ParticleSettings& MutableSettings() { return mSettings; }

    // Starts from time 0 unless already playing.
    void Play();
    // Stops emitting; alive particles finish their life unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emission on or off without stopping (the laser-pointer glow toggle).
    // The clock runs on while off: bursts due then are skipped, and a
    // looping system's next cycle bursts as usual.
    void SetEmissionEnabled(bool enabled) { mSettings.emissionEnabled = enabled; }
    // Emits now, at the transform of the last Simulate call.
    void Emit(int count);

    void Simulate(float deltaTime, const glm::mat4& localToWorld);

    bool IsPlaying() const { return mPlaying; }
    bool IsEmitting() const;
    // Emitting or particles left: what a one-shot effect waits on.
    bool IsAlive() const { return IsEmitting() || !mParticles.empty(); }
    float Time() const { return mTime; }
    // The longest a non-looping play can last: duration + longest lifetime.
    float TotalDuration() const { return mSettings.duration + mSettings.startLifetime.max; }

    const std::vector<Particle>& Particles() const { return mParticles; }
    std::size_t ParticleCount() const { return mParticles.size(); }
    Color ColorOf(const Particle& particle) const;
    // In world units, including the transform's scale.
    float SizeOf(const Particle& particle, const glm::mat4& localToWorld) const;
    // World-space box of the particles as drawn (centres padded by the
    // farthest corner of their quad: size, rotation, stretch); none without
    // particles.
    std::optional<Bounds> WorldBounds(const glm::mat4& localToWorld) const;

    // Raised once when a played system has stopped emitting and its last
    // particle died (one-shot effects destroy themselves on it).
    Event<> Finished;

private:
    float Random01();
    float Pick(const MinMaxFloat& range);
    void EmitAt(int count, const glm::mat4& localToWorld);
    void RunEmission(float from, float to, const glm::mat4& localToWorld, bool emit);

    ParticleSettings mSettings;
    std::vector<Particle> mParticles;
    std::vector<int> mBurstCyclesDone;
    bool mPlaying = false;
    bool mFinishedRaised = true;
    float mTime = 0.0f;
    float mRateAccumulator = 0.0f;
    glm::mat4 mLastTransform{1.0f};
    std::uint64_t mRandomState;
};

} // namespace Engine
