// `vaultline --bench physics`: the level-like world stepped through the
// engine's PhysicsWorld and, in the same run, through raw Bullet.

#include "bench/BenchRegistry.h"
#include "bench/PhysicsBenchWorld.h"
#include "engine/physics/PhysicsWorld.h"

#include <sched.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace Bench::Physics
{
namespace
{

// The engine's side of the comparison: the constructor turns the scene into colliders, bodies and
// ragdolls, and Run then times StepOnce. Index i in mCharacters is the scene's character i, so
// WalkDirection gives it the same heading as its counterpart in the raw world.
class EngineRun
{
public:
    explicit EngineRun(const Scene& scene)
    {
        using namespace Engine;
        ColliderDesc ground;
        // Sizes are full extents here: 2 m thick and centred at y = -1 puts the top face at y = 0.
        ground.geometry = ColliderGeometry::Box({200, 2, 200});
        ground.pose.position = {0, -1, 0};
        mWorld.CreateCollider(ground);
        for (const BoxSpec& box : scene.boxes)
        {
            ColliderDesc desc;
            desc.geometry = ColliderGeometry::Box(box.size);
            desc.pose.position = box.centre;
            mWorld.CreateCollider(desc);
        }
        for (const glm::vec3& feet : scene.characters)
        {
            BodyDesc body;
            // The body's origin sits at the feet and the capsule is shifted up by half its height
            // (0.9 m), so GetBodyPose later gives the feet without any correction.
            body.pose.position = feet;
            body.mass = cCharacterMass;
            // Without this the capsules could tip over as they walk and bump into things.
            body.freezeRotation = {true, true, true};
            body.angularDrag = 0.0f;
            const BodyId id = mWorld.CreateBody(body);
            ColliderDesc capsule;
            capsule.geometry = ColliderGeometry::Capsule(cCapsuleRadius, cCapsuleHeight, EAxis::Y,
                                                         {0, cCapsuleHeight * 0.5f, 0});
            capsule.body = id;
            mWorld.CreateCollider(capsule);
            mCharacters.push_back(id);
        }
        auto settings = std::make_shared<const RagdollSettings>(scene.ragdoll);
        for (const glm::vec3& root : scene.ragdollRoots)
        {
            const RagdollId ragdoll = mWorld.CreateRagdoll(settings, Pose{root, {1, 0, 0, 0}});
            mRagdolls.push_back(ragdoll);
            // Read back before the first step, one pose per bone, so that Relaunch can restore
            // this stance.
            std::vector<Pose> poses;
            mWorld.GetRagdollPoses(ragdoll, poses);
            mStartPoses.push_back(poses);
        }
    }

    // One timed unit: set the walking velocities, step, take the events, then make five queries
    // per character. Each query adds at most one hit, so 30 characters give at most 150 per step.
    long StepOnce()
    {
        using namespace Engine;
        for (std::size_t i = 0; i < mCharacters.size(); ++i)
        {
            const glm::vec3 v = WalkDirection(static_cast<int>(i), mStep) * cCharacterSpeed;
            // Only the horizontal velocity is driven; the vertical part is passed through so that
            // gravity and ground contact keep their effect.
            mWorld.SetVelocity(mCharacters[i], {v.x, mWorld.GetVelocity(mCharacters[i]).y, v.z});
        }
        mWorld.Step(cStep);
        mEvents += static_cast<long>(mWorld.TakeEvents().size());
        long hits = 0;
        RaycastHit hit;
        for (std::size_t i = 0; i < mCharacters.size(); ++i)
        {
            const glm::vec3 feet = mWorld.GetBodyPose(mCharacters[i]).position;
            const Probe p = MakeProbe(feet, WalkDirection(static_cast<int>(i), mStep));
            hits += mWorld.Raycast(p.sightFrom, p.sightDir, 20.0f, hit);
            hits += mWorld.Raycast(p.downFrom, {0, -1, 0}, 2.0f, hit);
            hits += mWorld.Raycast(p.sideFrom, p.sideDir, 5.0f, hit);
            hits += mWorld.SphereCast(p.groundFrom, 0.1f, {0, -1, 0}, 1.0f, hit);
            mWorld.OverlapSphere(p.reachCentre, 1.0f, mOverlaps);
            hits += !mOverlaps.empty();
        }
        // Advanced last, so the velocities and the probes of a step share one walking direction.
        ++mStep;
        return hits;
    }

    // Puts each bone back to its starting pose at rest. The wake-up matters because a ragdoll that
    // has settled may be asleep and would not start falling again by itself.
    void Relaunch()
    {
        for (std::size_t r = 0; r < mRagdolls.size(); ++r)
        {
            for (int b = 0; b < mWorld.GetRagdollBoneCount(mRagdolls[r]); ++b)
            {
                const Engine::BodyId body = mWorld.GetRagdollBody(mRagdolls[r], b);
                mWorld.SetBodyPose(body, mStartPoses[r][static_cast<std::size_t>(b)]);
                mWorld.SetVelocity(body, {0, 0, 0});
                mWorld.SetAngularVelocity(body, {0, 0, 0});
                mWorld.WakeUp(body);
            }
        }
    }

    // mStep runs on across calls, so the relaunches at steps 0, 75, 150 and so on don't depend on
    // how the steps are split into rounds. The relaunch comes before the clock starts and stays
    // out of the samples.
    long Run(int steps, std::vector<double>& samples)
    {
        long hits = 0;
        for (int i = 0; i < steps; ++i)
        {
            if (mStep % cRelaunchEvery == 0)
                Relaunch();
            const auto start = std::chrono::steady_clock::now();
            hits += StepOnce();
            const auto end = std::chrono::steady_clock::now();
            samples.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        return hits;
    }

    long Events() const { return mEvents; }

private:
    Engine::PhysicsWorld mWorld;
    std::vector<Engine::BodyId> mCharacters;
    std::vector<Engine::RagdollId> mRagdolls;
    std::vector<std::vector<Engine::Pose>> mStartPoses;
    std::vector<Engine::OverlapHit> mOverlaps;
    int mStep = 0;
    long mEvents = 0;
};

// Binds the calling thread to the lowest-numbered core it is already allowed to use (core 2 if the
// mask is 2 to 5), so moves between cores don't disturb the timings. If the mask can't be read,
// the thread stays unpinned.
void PinToOneCore()
{
    cpu_set_t current;
    CPU_ZERO(&current);
    if (sched_getaffinity(0, sizeof(current), &current) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (CPU_ISSET(cpu, &current))
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof(one), &one);
            return;
        }
    }
}

} // namespace
} // namespace Bench::Physics

VL_BENCH(physics,
         "level-like world: step + 150 rays, 30 sphere casts, 30 overlaps; engine layer vs raw Bullet")
{
    using namespace Bench::Physics;
    PinToOneCore();
    const Scene scene = MakeScene();
    EngineRun engine(scene);
    RawWorld* raw = CreateRawWorld(scene);
    std::vector<double> engineSamples;
    std::vector<double> rawSamples;
    std::vector<double> warmup;
    // The warm-up durations are dropped, but the steps count: both worlds enter the first round at
    // step 50 and so relaunch in the same places.
    engine.Run(50, warmup);
    RunRaw(*raw, 50, warmup);
    // Interleaved rounds, so drift of the machine hits both alike.
    long engineHits = 0;
    long rawHits = 0;
    for (int round = 0; round < 8; ++round)
    {
        engineHits += engine.Run(150, engineSamples);
        rawHits += RunRaw(*raw, 150, rawSamples);
    }
    DestroyRawWorld(raw);
    const double engineMs = Bench::Median(engineSamples);
    const double rawMs = Bench::Median(rawSamples);
    out.Add("engine_step_ms", engineMs);
    out.Add("raw_bullet_step_ms", rawMs);
    // Above 1 means the engine layer costs more than raw Bullet: 1.2 ms against 1.0 ms gives 1.2.
    out.Add("ratio", engineMs / rawMs);
    out.Add("engine_step_p95_ms", Bench::Percentile(engineSamples, 0.95));
    out.Add("raw_bullet_step_p95_ms", Bench::Percentile(rawSamples, 0.95));
    out.Add("engine_query_hits_per_step",
            static_cast<double>(engineHits) / static_cast<double>(engineSamples.size()));
    out.Add("raw_query_hits_per_step", static_cast<double>(rawHits) / static_cast<double>(rawSamples.size()));
    // Events() includes the warm-up, hence 50 + 8 * 150 = 1250 steps, whereas the hits above cover
    // just the 1200 timed ones.
    out.Add("engine_events_per_step", static_cast<double>(engine.Events()) / 1250.0);
    return 0;
}
