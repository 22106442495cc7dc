/*
 * Drives a ParticleEmitter by hand, with no world or renderer, and checks emission counts,
 * lifetimes, stopping, motion, simulation space and over-lifetime curves. The tests start from the
 * settings of Quiet(), switch on just what they examine, call Play() and then step time through
 * Simulate() or Advance(). Time moves in fixed steps of 0.02 s and the seed is fixed, so expected
 * values can be worked out on paper. Tolerances absorb the error of stepping.
 */
#include "engine/render/ParticleEmitter.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace
{

using namespace Engine;

// Advance relies on this step: one second is 50 calls to Simulate.
constexpr float cStep = 1.0f / 50.0f;

// Baseline in which nothing is emitted and nothing moves by itself: no rate, no speed, a single
// point as the shape. The lifetime of 10 s outlasts the simulated time of the tests, so particles
// die only where a test shortens it.
ParticleSettings Quiet()
{
    ParticleSettings s;
    s.rateOverTime = 0.0f;
    s.looping = false;
    s.duration = 1.0f;
    s.startLifetime = 10.0f;
    s.startSpeed = 0.0f;
    s.shape = EParticleShape::Point;
    s.randomSeed = 3;
    return s;
}

void Advance(ParticleEmitter& emitter, float seconds, const glm::mat4& transform = glm::mat4(1.0f))
{
    // The margin of 1e-4 keeps rounding in the summed t from adding a step: after 50 additions t
    // may sit just below 1.0, and a plain t < seconds would then run a 51st.
    for (float t = 0.0f; t < seconds - 1e-4f; t += cStep)
        emitter.Simulate(cStep, transform);
}

TEST(ParticleEmitterTest, RateAndBurstsEmitTheirCounts)
{
    struct Case
    {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        int maxParticles;
        std::size_t expected; // after one second
    };
    // A burst is written as time, count, cycles, interval. {0.2, 5, 3, 0.1} fires 5 particles at
    // about 0.2, 0.3 and 0.4 s, giving 15. Rate and burst add up: 10 per second for one second
    // plus 7 is 17. At 100 per second the cap of 25 is reached long before the second ends.
    const Case cases[] = {
        {"rate", 30.0f, {}, 1000, 30},
        {"burst", 0.0f, {{0.0f, 12, 1, 0.01f}}, 1000, 12},
        {"burst cycles", 0.0f, {{0.2f, 5, 3, 0.1f}}, 1000, 15},
        {"rate and burst", 10.0f, {{0.5f, 7, 1, 0.01f}}, 1000, 17},
        {"capped", 100.0f, {}, 25, 25},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSettings s = Quiet();
        s.rateOverTime = c.rate;
        s.bursts = c.bursts;
        s.maxParticles = c.maxParticles;
        ParticleEmitter emitter(s);
        emitter.Play();
        Advance(emitter, 1.0f);
        // One particle of slack, because a rate emission due right at the end of the duration may
        // fall on either side of it.
        EXPECT_NEAR(static_cast<double>(emitter.ParticleCount()), static_cast<double>(c.expected), 1.0);
        // A one-shot system emits nothing after its duration.
        Advance(emitter, 1.0f);
        EXPECT_NEAR(static_cast<double>(emitter.ParticleCount()), static_cast<double>(c.expected), 1.0);
    }
}

TEST(ParticleEmitterTest, ParticlesDieAfterTheirLifetimeAndFinishedIsRaisedOnce)
{
    ParticleSettings s = Quiet();
    s.duration = 0.1f;
    s.startLifetime = 0.5f;
    s.bursts = {{0.0f, 20, 1, 0.01f}};
    ParticleEmitter emitter(s);
    int finished = 0;
    auto connection = emitter.Finished.Subscribe([&] { ++finished; });
    emitter.Play();
    // 0.4 s is past the duration of 0.1 s but short of the 0.5 s lifetime: emission is over, yet
    // the emitter still counts as alive because of its particles.
    Advance(emitter, 0.4f);
    EXPECT_EQ(emitter.ParticleCount(), 20u);
    EXPECT_TRUE(emitter.IsAlive());
    Advance(emitter, 0.2f);
    EXPECT_EQ(emitter.ParticleCount(), 0u);
    EXPECT_FALSE(emitter.IsAlive());
    // Keeps stepping the finished emitter, which would expose an event raised again on later
    // steps.
    Advance(emitter, 1.0f);
    EXPECT_EQ(finished, 1);
}

TEST(ParticleEmitterTest, StopKeepsOrClearsAliveParticles)
{
    ParticleSettings s = Quiet();
    // Looping keeps emission going regardless of the 1 s duration, so only Stop() can end it here.
    s.looping = true;
    s.rateOverTime = 50.0f;
    ParticleEmitter emitter(s);
    emitter.Play();
    Advance(emitter, 0.5f);
    const std::size_t alive = emitter.ParticleCount();
    // Without this guard the later comparison with alive would also pass for an emitter that never
    // emitted.
    ASSERT_GT(alive, 0u);
    emitter.Stop();
    EXPECT_FALSE(emitter.IsEmitting());
    Advance(emitter, 0.5f);
    EXPECT_EQ(emitter.ParticleCount(), alive) << "stopped: no new ones, the old ones live on";
    emitter.Stop(true);
    EXPECT_EQ(emitter.ParticleCount(), 0u);

    // Emission off keeps the system playing (the laser glow toggle).
    emitter.Play();
    // The count was cleared by Stop(true) just above, so zero after half a second proves that
    // nothing new was born while playback went on.
    emitter.SetEmissionEnabled(false);
    Advance(emitter, 0.5f);
    EXPECT_TRUE(emitter.IsPlaying());
    EXPECT_EQ(emitter.ParticleCount(), 0u);
}

TEST(ParticleEmitterTest, GravityAndSpeedMoveParticles)
{
    ParticleSettings s = Quiet();
    s.startSpeed = 2.0f; // along the emitter's +z
    s.gravityModifier = 1.0f;
    s.simulationSpace = EParticleSpace::World;
    ParticleEmitter emitter(s);
    emitter.Play();
    // A step of zero length hands the emitter its transform without letting time pass; Emit takes
    // only a count.
    emitter.Simulate(0.0f, glm::mat4(1.0f));
    emitter.Emit(1);
    Advance(emitter, 1.0f);
    ASSERT_EQ(emitter.ParticleCount(), 1u);
    const Particle& p = emitter.Particles().front();
    EXPECT_NEAR(p.position.z, 2.0f, 0.05f);
    // Free fall gives 0.5 * 9.81 = 4.905 m after one second. Adding velocity in 0.02 s steps can
    // land about 0.1 m off that, hence the wider tolerance than for z.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.2f);
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.05f);
}

TEST(ParticleEmitterTest, WorldSpaceParticlesStayLocalOnesFollowTheEmitter)
{
    for (EParticleSpace space : {EParticleSpace::World, EParticleSpace::Local})
    {
        ParticleSettings s = Quiet();
        s.simulationSpace = space;
        s.bursts = {{0.0f, 1, 1, 0.01f}};
        ParticleEmitter emitter(s);
        emitter.Play();
        // The burst at time 0 is born in this step, while the emitter stands at the origin. Only
        // afterwards does the emitter move to x = 5, so a world-space particle stays at 0 and a
        // local one shows up at 5.
        emitter.Simulate(cStep, glm::mat4(1.0f));
        ASSERT_EQ(emitter.ParticleCount(), 1u);
        const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {5.0f, 0.0f, 0.0f});
        emitter.Simulate(cStep, moved);
        const std::optional<Bounds> bounds = emitter.WorldBounds(moved);
        ASSERT_TRUE(bounds.has_value());
        EXPECT_NEAR(bounds->Center().x, space == EParticleSpace::World ? 0.0f : 5.0f, 1e-4f);
    }
}

TEST(ParticleEmitterTest, ColourAndSizeOverLifetimeAndTransformScale)
{
    ParticleSettings s = Quiet();
    s.startLifetime = 1.0f;
    s.startSize = 2.0f;
    s.startColor = Color(1, 1, 1, 1);
    s.colorOverLifetimeEnabled = true;
    s.colorOverLifetime.keys = {{0.0f, Color(1, 0, 0, 1)}, {1.0f, Color(0, 0, 1, 0)}};
    s.sizeOverLifetimeEnabled = true;
    s.sizeOverLifetime.keys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    ParticleEmitter emitter(s);
    emitter.Play();
    emitter.Simulate(0.0f, glm::mat4(1.0f));
    emitter.Emit(1);
    // Half of the 1 s lifetime: red fades from 1 to 0.5, blue rises from 0 to 0.5, alpha falls to
    // 0.5, and the start size 2 times the curve value 0.5 gives 1. The x scale of 3 then makes it
    // 3.
    Advance(emitter, 0.5f);
    ASSERT_EQ(emitter.ParticleCount(), 1u);
    const Particle& p = emitter.Particles().front();
    const Color c = emitter.ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 0.03f);
    EXPECT_NEAR(c.b, 0.5f, 0.03f);
    EXPECT_NEAR(c.a, 0.5f, 0.03f);
    EXPECT_NEAR(emitter.SizeOf(p, glm::mat4(1.0f)), 1.0f, 0.05f);
    // Local-space sizes follow the transform's largest scale.
    EXPECT_NEAR(emitter.SizeOf(p, glm::scale(glm::mat4(1.0f), {3.0f, 1.0f, 1.0f})), 3.0f, 0.15f);
}

} // namespace
