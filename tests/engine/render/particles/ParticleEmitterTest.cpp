/*
 * Steps particle emitters by hand, without a render system, and checks what they hold and what
 * would be drawn. The tests start from quiet settings, switch on the one thing they are about,
 * call Play or Emit and then Simulate in fixed steps. The first part covers counts, lifetimes,
 * motion and looks; the next compares the bounds of emitters and sprites with the quads built for
 * several cameras. The last two tests cover bursts while emission is off, bad time steps and a
 * handler that restarts its emitter.
 */
#include "engine/render/particles/ParticleEmitter.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/DynamicGeometry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using namespace Engine;

// 0.02 s, so fifty steps make a second.
constexpr float cStep = 1.0f / 50.0f;

// The common start: no emission over time, no looping, no speed, all particles from one point. The
// lifetime of 10 s is longer than any test here runs, so particles die only where a test shortens
// it. The fixed seed gives the same random values on each run.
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

// The small margin keeps rounding from adding a step: fifty additions of 0.02 may end just below
// 1.0, and without it a fifty-first step would run.
void Advance(ParticleEmitter& emitter, float seconds, const glm::mat4& transform = glm::mat4(1.0f))
{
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
    // A burst is its time, its count, its cycles and the time between them: {0.2, 5, 3, 0.1} fires
    // 5 at 0.2, 0.3 and 0.4 s, 15 in all. Rate and burst add up, 10 + 7 = 17. The capped case
    // would reach 100 but stops at its limit of 25.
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
        // One particle either way is allowed, as the last one due may fall on either side of the
        // final step.
        EXPECT_NEAR(static_cast<double>(emitter.ParticleCount()), static_cast<double>(c.expected), 1.0);
        // A one-shot system emits nothing after its duration.
        Advance(emitter, 1.0f);
        // Nothing has died by now, as two seconds are well within the 10 s lifetime, so an equal
        // count means that nothing new came.
        EXPECT_NEAR(static_cast<double>(emitter.ParticleCount()), static_cast<double>(c.expected), 1.0);
    }
}

TEST(ParticleEmitterTest, ParticlesDieAfterTheirLifetimeAndFinishedIsRaisedOnce)
{
    ParticleSettings s = Quiet();
    // The burst at 0 lives until about 0.5 s, well past the duration. The checks at 0.4 and 0.6 s
    // lie on either side of its end, and show that the system counts as alive while particles
    // remain.
    s.duration = 0.1f;
    s.startLifetime = 0.5f;
    s.bursts = {{0.0f, 20, 1, 0.01f}};
    ParticleEmitter emitter(s);
    int finished = 0;
    auto connection = emitter.Finished.Subscribe([&] { ++finished; });
    emitter.Play();
    Advance(emitter, 0.4f);
    EXPECT_EQ(emitter.ParticleCount(), 20u);
    EXPECT_TRUE(emitter.IsAlive());
    Advance(emitter, 0.2f);
    EXPECT_EQ(emitter.ParticleCount(), 0u);
    EXPECT_FALSE(emitter.IsAlive());
    // Runs on long after the end, where a Finished raised on each idle step would be counted
    // again.
    Advance(emitter, 1.0f);
    EXPECT_EQ(finished, 1);
}

TEST(ParticleEmitterTest, StopKeepsOrClearsAliveParticles)
{
    ParticleSettings s = Quiet();
    // Looping, so that it is Stop that ends the emission and not the end of the duration.
    s.looping = true;
    s.rateOverTime = 50.0f;
    ParticleEmitter emitter(s);
    emitter.Play();
    Advance(emitter, 0.5f);
    const std::size_t alive = emitter.ParticleCount();
    ASSERT_GT(alive, 0u);
    emitter.Stop();
    EXPECT_FALSE(emitter.IsEmitting());
    // None of them can die in this half second, so the count has to stay exactly the same.
    Advance(emitter, 0.5f);
    EXPECT_EQ(emitter.ParticleCount(), alive) << "stopped: no new ones, the old ones live on";
    emitter.Stop(true);
    EXPECT_EQ(emitter.ParticleCount(), 0u);

    // Emission off keeps the system playing (the laser glow toggle).
    emitter.Play();
    // Comes after Play and before the first step, so not even one particle gets out.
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
    // A step of no length: it gives the emitter its transform before Emit, which takes none, and
    // lets no time pass.
    emitter.Simulate(0.0f, glm::mat4(1.0f));
    emitter.Emit(1);
    Advance(emitter, 1.0f);
    ASSERT_EQ(emitter.ParticleCount(), 1u);
    const Particle& p = emitter.Particles().front();
    EXPECT_NEAR(p.position.z, 2.0f, 0.05f);
    // Free fall for one second gives 0.5 * 9.81 = 4.905 down. Moving in steps of 0.02 s can be off
    // by about 9.81 * 0.02 / 2 = 0.1, which the tolerance of 0.2 covers.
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
        // The burst at time 0 fires in this step, while the emitter is still at the origin.
        emitter.Simulate(cStep, glm::mat4(1.0f));
        ASSERT_EQ(emitter.ParticleCount(), 1u);
        const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {5.0f, 0.0f, 0.0f});
        emitter.Simulate(cStep, moved);
        const std::optional<Bounds> bounds = emitter.WorldBounds(moved);
        ASSERT_TRUE(bounds.has_value());
        // With one particle and no speed, the centre of the bounds is the particle's place: still
        // 0 in world space, but 5 in local space, where it moves with the emitter.
        EXPECT_NEAR(bounds->Center().x, space == EParticleSpace::World ? 0.0f : 5.0f, 1e-4f);
    }
}

TEST(ParticleEmitterTest, ColourAndSizeOverLifetimeAndTransformScale)
{
    ParticleSettings s = Quiet();
    s.startLifetime = 1.0f;
    s.startSize = 2.0f;
    // White, so that the colour read below is that of the gradient alone.
    s.startColor = Color(1, 1, 1, 1);
    s.colorOverLifetimeEnabled = true;
    s.colorOverLifetime.keys = {{0.0f, Color(1, 0, 0, 1)}, {1.0f, Color(0, 0, 1, 0)}};
    s.sizeOverLifetimeEnabled = true;
    s.sizeOverLifetime.keys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    ParticleEmitter emitter(s);
    emitter.Play();
    emitter.Simulate(0.0f, glm::mat4(1.0f));
    emitter.Emit(1);
    // Half of the 1 s lifetime, so the colour is midway between its keys at (0.5, 0, 0.5, 0.5) and
    // the size factor is 0.5.
    Advance(emitter, 0.5f);
    ASSERT_EQ(emitter.ParticleCount(), 1u);
    const Particle& p = emitter.Particles().front();
    const Color c = emitter.ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 0.03f);
    EXPECT_NEAR(c.b, 0.5f, 0.03f);
    EXPECT_NEAR(c.a, 0.5f, 0.03f);
    // The start size of 2 times the factor 0.5.
    EXPECT_NEAR(emitter.SizeOf(p, glm::mat4(1.0f)), 1.0f, 0.05f);
    // Local-space sizes follow the transform's largest scale.
    EXPECT_NEAR(emitter.SizeOf(p, glm::scale(glm::mat4(1.0f), {3.0f, 1.0f, 1.0f})), 3.0f, 0.15f);
}

} // namespace

namespace
{

using namespace Engine;

// Views from several sides, tilted and rolled: the drawn quads turn with
// the camera, the bounds must hold them from every side.
std::vector<CameraView> Views()
{
    std::vector<CameraView> views;
    // In degrees. The first view is straight on; the others add pitch, yaw and roll, one of them
    // almost straight along the y axis.
    for (const glm::vec3 euler : {glm::vec3(0, 0, 0), glm::vec3(30, 45, 0), glm::vec3(-60, 170, 45),
                                  glm::vec3(89, 0, 30), glm::vec3(10, -100, -80)})
    {
        CameraView view;
        view.rotation = glm::quat(glm::radians(euler));
        // Placed 20 units back along its own z axis, so each view faces the origin from its own
        // side.
        view.position = view.rotation * glm::vec3(0, 0, -20);
        views.push_back(view);
    }
    return views;
}

// Checks each vertex against bounds widened by 0.001, so rounding on an edge does not count as
// outside. The message prints the bounds as they were given.
void ExpectInside(const std::vector<Vertex>& vertices, const Bounds& bounds)
{
    Bounds padded = bounds;
    padded.Expand(1e-3f);
    for (const Vertex& v : vertices)
        EXPECT_TRUE(padded.Contains(v.position))
            << "(" << v.position.x << ", " << v.position.y << ", " << v.position.z << ") outside ["
            << bounds.Min().x << ".." << bounds.Max().x << ", " << bounds.Min().y << ".." << bounds.Max().y
            << ", " << bounds.Min().z << ".." << bounds.Max().z << "]";
}

// A system is culled by its bounds: a quad poking out of them may be on
// screen while the system is not drawn (a 5 m streak 1 m past the edge).
TEST(ParticleEmitterTest, BoundsHoldEveryQuadAsDrawn)
{
    struct Case
    {
        const char* name;
        EParticleRenderMode mode;
        float rotation;
        float speed;
        float velocityScale;
        EParticleSpace space;
        glm::mat4 transform;
    };
    // Turned about y and twice as large, so bounds that forget the transform's scale come out too
    // small.
    const glm::mat4 scaled =
        glm::scale(glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 1, 0)), glm::vec3(2.0f));
    // Each case makes the quad reach further than its plain size. A square of size s turned by 45
    // degrees has its corners 0.707 s from the centre, not 0.5 s; a streak at speed 10 with a
    // velocity scale of 0.5 gains 5 units of length.
    const Case cases[] = {
        {"billboard turned 45 degrees", EParticleRenderMode::Billboard, 45.0f, 0.0f, 0.0f,
         EParticleSpace::World, glm::mat4(1.0f)},
        {"fast stretched streak", EParticleRenderMode::StretchedBillboard, 0.0f, 10.0f, 0.5f,
         EParticleSpace::World, glm::mat4(1.0f)},
        {"stretched in a scaled local space", EParticleRenderMode::StretchedBillboard, 0.0f, 4.0f, 0.3f,
         EParticleSpace::Local, scaled},
        {"turned billboard in a scaled local space", EParticleRenderMode::Billboard, 30.0f, 2.0f, 0.0f,
         EParticleSpace::Local, scaled},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSettings s = Quiet();
        s.renderMode = c.mode;
        s.startRotation = c.rotation;
        s.startSpeed = c.speed;
        s.velocityScale = c.velocityScale;
        s.lengthScale = 1.0f;
        s.simulationSpace = c.space;
        s.shape = EParticleShape::Sphere; // velocities in every direction
        s.shapeRadius = 0.5f;
        ParticleEmitter emitter(s);
        // Gives the emitter its transform before Emit, so the particles start out in the right
        // space.
        emitter.Simulate(0.0f, c.transform);
        emitter.Emit(20);
        emitter.Simulate(cStep, c.transform);
        // Taken once and without a camera, so the same box has to hold the quads of all the views
        // below.
        const std::optional<Bounds> bounds = emitter.WorldBounds(c.transform);
        ASSERT_TRUE(bounds.has_value());
        ParticleDraw draw;
        draw.emitter = &emitter;
        draw.localToWorld = c.transform;
        for (const CameraView& view : Views())
        {
            GeometryStream stream;
            DynamicGeometry::AppendParticles(draw, view, false, stream);
            // Four corners for each particle. Without this an empty stream would pass, as
            // ExpectInside would have nothing to check.
            ASSERT_EQ(stream.vertices.size(), emitter.ParticleCount() * 4);
            ExpectInside(stream.vertices, *bounds);
        }
    }
}

TEST(SpriteBoundsTest, BoundsHoldTheQuadAsDrawn)
{
    struct Case
    {
        const char* name;
        bool faceCamera;
        glm::vec3 euler;
        glm::vec2 size;
        glm::vec3 scale;
    };
    const Case cases[] = {
        {"facing, square", true, {0, 0, 0}, {1, 1}, {1, 1, 1}},
        {"facing, wide", true, {0, 0, 0}, {4, 1}, {1, 1, 1}},
        {"lying, turned 45 degrees", false, {0, 0, 45}, {2, 2}, {1, 1, 1}},
        {"lying, tilted and scaled", false, {60, 30, 20}, {3, 1}, {1.5f, -2.0f, 1.0f}},
    };
    // One world for all cases. The objects of earlier cases stay in it, but each case reads only
    // its own sprite.
    World world;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& object = world.CreateObject(c.name);
        object.GetTransform().SetPosition({1, 2, 3});
        object.GetTransform().SetLocalEulerAngles(c.euler);
        object.GetTransform().SetLocalScale(c.scale);
        SpriteRenderer* sprite = object.AddComponent<SpriteRenderer>();
        sprite->size = c.size;
        sprite->faceCamera = c.faceCamera;
        // Asked only after transform, size and facing are set, since all of them shape the quad.
        const std::optional<Bounds> bounds = sprite->WorldBounds();
        ASSERT_TRUE(bounds.has_value());
        // Drawn as the render system hands sprites to the renderer.
        SpriteDraw draw;
        draw.position = object.GetTransform().Position();
        draw.rotation = object.GetTransform().Rotation();
        const glm::vec3 scale = object.GetTransform().LossyScale();
        // The last case gives {3, 1} * {1.5, -2} = {4.5, -2}. The negative height mirrors the
        // quad, and bounds built from half sizes without regard to sign would come out inside out.
        draw.size = c.size * glm::vec2(scale.x, scale.y);
        draw.faceCamera = c.faceCamera;
        for (const CameraView& view : Views())
        {
            GeometryStream stream;
            DynamicGeometry::AppendSprite(draw, view, stream);
            ExpectInside(stream.vertices, *bounds);
        }
    }
}

// Emission switched off and on (the laser pointer, the smooth stop) must not
// cost a looping system its next cycle's burst, nor fire a burst that fell
// in the time it was off.
TEST(ParticleEmitterTest, BurstsFollowTheClockWhileEmissionIsOff)
{
    struct Case
    {
        const char* name;
        float offAt;
        float onAt;
        std::size_t expected; // particles at 2.6 s: bursts at 0.5, 1.5 and 2.5 unless off then
    };
    // The clock runs on while emission is off, so only a burst that falls within the gap is lost.
    // Off from 0.8 to 1.2 s crosses the wrap at 1.0 but no burst, so all 30 come; off from 0.8 to
    // 1.7 s misses the one at 1.5, which leaves 20.
    const Case cases[] = {
        {"never off", 10.0f, 10.0f, 30},
        {"off over the second burst", 1.4f, 1.6f, 20},
        {"off across the wrap", 0.8f, 1.2f, 30},
        {"off across the wrap and the next burst", 0.8f, 1.7f, 20},
        {"off for a whole cycle and more", 0.6f, 2.2f, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSettings s = Quiet();
        s.looping = true;
        s.duration = 1.0f;
        // Halfway through each 1 s cycle. The particles outlive the test, so the final count is
        // the sum of the bursts that fired.
        s.bursts = {{0.5f, 10, 1, 0.01f}};
        ParticleEmitter emitter(s);
        emitter.Play();
        // Whole step numbers, so the switches do not depend on a summed-up float. 1.4 s is step
        // 70; rounding matters because the division may come out just below it. The 10 s of the
        // first case is step 500, beyond the last step of 130, so emission is never touched there.
        const int offStep = static_cast<int>(std::lround(c.offAt / cStep));
        const int onStep = static_cast<int>(std::lround(c.onAt / cStep));
        const int lastStep = static_cast<int>(std::lround(2.6f / cStep));
        std::size_t atReturn = 0;
        for (int step = 0; step < lastStep; ++step)
        {
            if (step == offStep)
                emitter.SetEmissionEnabled(false);
            if (step == onStep)
            {
                emitter.SetEmissionEnabled(true);
                // Read before this step's Simulate, so that a missed burst fired late, in the very
                // step emission returns, would show as a difference.
                atReturn = emitter.ParticleCount();
            }
            emitter.Simulate(cStep, glm::mat4(1.0f));
            if (step == onStep)
            {
                EXPECT_EQ(emitter.ParticleCount(), atReturn) << "nothing fires as emission returns";
            }
        }
        EXPECT_EQ(emitter.ParticleCount(), c.expected);
    }
}

} // namespace

namespace
{

using namespace Engine;

TEST(ParticleEmitterTest, NonFiniteStepsAndFinishedHandlersLeaveItRunning)
{
    ParticleSettings s = Quiet();
    s.looping = true;
    s.rateOverTime = 50.0f;
    // With 50 particles a second living half a second each, the count settles at 25.
    s.startLifetime = 0.5f;
    ParticleEmitter emitter(s);
    emitter.Play();
    Advance(emitter, 0.5f);
    const float clock = emitter.Time();
    for (const float bad : {std::nanf(""), INFINITY, -INFINITY})
    {
        emitter.Simulate(bad, glm::mat4(1.0f));
        // A NaN added to the clock would stay there for good, and no later comparison with a burst
        // time or the duration would hold.
        EXPECT_FLOAT_EQ(emitter.Time(), clock) << "a step of no real length is no step";
        for (const Particle& p : emitter.Particles())
            EXPECT_TRUE(std::isfinite(p.age) && std::isfinite(p.position.x)) << bad;
    }
    // Particles still die and the system still emits.
    Advance(emitter, 1.0f);
    // Twice the lifetime has passed, so the particles from before the bad steps are gone and all
    // of these are new.
    EXPECT_NEAR(static_cast<double>(emitter.ParticleCount()), 25.0, 2.0);

    // A one-shot whose Finished handler plays it again: once per run, no recursion.
    ParticleSettings once = Quiet();
    once.bursts = {{0.0f, 3, 1, 0.01f}};
    once.startLifetime = 0.1f;
    once.duration = 0.1f;
    ParticleEmitter shot(once);
    int finished = 0;
    // Declared after the emitter and the counter its handler refers to, so it is destroyed, and
    // the handler with it, before either of them.
    ScopedConnection again = shot.Finished.Subscribe(
        [&]
        {
            ++finished;
            // The first and second finish start another run and the third does not, so three runs
            // finish in all.
            if (finished < 3)
                shot.Play();
        });
    shot.Play();
    // A run lasts about 0.1 s for its burst at the start, so two seconds leave ample time for
    // three runs and for any finish too many to show.
    Advance(shot, 2.0f);
    EXPECT_EQ(finished, 3);
}

} // namespace
