// A level-like scene through the real renderer: 300 objects (about 44k
// triangles) with three shared world materials, a 1024 shadow map, fog, a
// sky dome and 500 particles, at 540x960. Frames are timed to glFinish
// (the offscreen driver's swap does not wait for drawing).
#include "bench/BenchRegistry.h"

#include "engine/app/Runtime.h"
#include "engine/log/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace
{
using namespace Engine;

// Fills the world with a repeatable scene. Materials and meshes are shared between objects through
// shared pointers, and fog is written straight into the render system's environment.
void BuildLevel(World& world, RenderSystem& system)
{
    RenderEnvironment& env = system.Environment();
    // Objects are scattered out to z = 140 with the camera near z = 0, so many lie beyond the
    // fog's end distance.
    env.fog = true;
    env.fogStart = 20.0f;
    env.fogEnd = 80.0f;

    auto ground = std::make_shared<Material>("Ground");
    ground->SetColor(Color(0.5f, 0.55f, 0.45f));
    auto object = std::make_shared<Material>("Object");
    object->SetColor(Color(0.9f, 0.7f, 0.35f));
    auto accent = std::make_shared<Material>("Accent");
    accent->SetColor(Color(0.3f, 0.5f, 0.9f));
    auto sky = std::make_shared<Material>("Sky", BuiltinShader::Sky);
    sky->SetColor(Color(0.45f, 0.7f, 0.95f));
    // The camera sits inside the dome and sees the inner side of its faces, which back-face
    // culling would drop.
    sky->SetCullMode(ECullMode::Off);

    // Takes the mesh by value and reads its name before moving it into the filter. The returned
    // renderer lets callers set shadow and static flags afterwards.
    auto add = [&](MeshPtr mesh, MaterialPtr material, glm::vec3 position, glm::vec3 scale, float yaw)
    {
        GameObject& go = world.CreateObject(mesh->Name());
        go.GetTransform().SetLocalPosition(position);
        go.GetTransform().SetLocalScale(scale);
        go.GetTransform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
        go.AddComponent<MeshFilter>(std::move(mesh));
        return go.AddComponent<MeshRenderer>(std::move(material));
    };
    MeshRenderer* dome = add(Primitives::Sphere(400.0f, 24, 12), sky, {0, 0, 60}, glm::vec3(1.0f), 0.0f);
    // The dome encloses the whole scene, so as a shadow caster it could block the sun.
    dome->castShadows = false;
    dome->receiveShadows = false;
    // The level's geometry is static, as the game's level pieces are.
    MeshRenderer* floor =
        add(Primitives::Plane({30.0f, 160.0f}, 8), ground, {0, 0, 70}, glm::vec3(1.0f), 0.0f);
    floor->castShadows = false;
    floor->isStatic = true;

    const MeshPtr box = Primitives::Box();
    const MeshPtr rounded = Primitives::RoundedBox({1, 1, 1}, 0.12f, 2);
    const MeshPtr cylinder = Primitives::Cylinder(0.5f, 2.0f, 24);
    const MeshPtr capsule = Primitives::Capsule(0.5f, 2.0f, 24, 12);
    const MeshPtr cone = Primitives::Cone(0.5f, 1.0f, 24);
    // The fixed seed makes each run of a build draw the same layout, which keeps figures
    // comparable. Adding or reordering draws changes everything placed after them.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> x(-7.0f, 7.0f);
    std::uniform_real_distribution<float> z(0.0f, 140.0f);
    std::uniform_real_distribution<float> size(0.6f, 2.4f);
    std::uniform_real_distribution<float> yaw(0.0f, 360.0f);
    struct Kind
    {
        // Points at the local mesh handles above, which outlive the loop; all objects of a kind
        // share one mesh.
        const MeshPtr* mesh;
        int count;
    };
    // These add up to 298, and the dome and the floor make 300. Keep the sum in step with the
    // bench's description.
    const Kind kinds[] = {{&box, 120}, {&rounded, 80}, {&cylinder, 60}, {&capsule, 20}, {&cone, 18}};
    int index = 0;
    for (const Kind& kind : kinds)
    {
        for (int i = 0; i < kind.count; ++i, ++index)
        {
            // One draw serves both x and z, so the footprint scales evenly while the height varies
            // on its own.
            const float s = size(random);
            const glm::vec3 scale(s, size(random), s);
            // The index runs on across kinds, so every third object is accented: 100 of the 298.
            // Raising y by half the vertical scale, 1.0 for a scale of 2.0, rests a centred
            // unit-high mesh on the floor.
            add(*kind.mesh, index % 3 == 0 ? accent : object, {x(random), scale.y * 0.5f, z(random)}, scale,
                yaw(random))
                ->isStatic = true;
        }
    }

    GameObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetForward({0.6f, -1.0f, 0.4f});
    sun.AddComponent<Light>();

    for (int i = 0; i < 2; ++i)
    {
        ParticleSettings settings;
        settings.looping = true;
        settings.duration = 2.0f;
        settings.startLifetime = 2.0f;
        // 125 particles a second living 2 seconds hold about 250 alive per system, so the two
        // systems give the 500. Looping keeps emission going past the 2-second duration.
        settings.rateOverTime = 125.0f;
        settings.startSpeed = {1.0f, 3.0f};
        settings.startSize = {0.2f, 0.5f};
        settings.startColor = {Color(1, 0.8f, 0.2f), Color(1, 0.3f, 0.1f)};
        settings.gravityModifier = 0.2f;
        settings.simulationSpace = EParticleSpace::World;
        settings.randomSeed = 11u + static_cast<unsigned>(i);
        GameObject& fx = world.CreateObject("Particles");
        fx.GetTransform().SetLocalPosition({i == 0 ? -2.5f : 2.5f, 1.0f, 16.0f});
        fx.GetTransform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        // This local hides the RenderSystem parameter of the same name until the end of the loop
        // body.
        auto* system = fx.AddComponent<ParticleSystem>(settings);
        auto material = std::make_shared<Material>("Spark", BuiltinShader::Particle);
        material->SetBlendMode(EBlendMode::Additive);
        system->material = material;
    }
}
} // namespace

VL_BENCH(render, "Level-like scene (300 objects, shadows, fog, sky, 500 particles) at 540x960")
{
    Log::SetEnabled(false);
    WindowSettings settings;
    settings.hidden = true;
    auto window = Window::Create(settings);
    auto renderer = CreateRenderer(window.get());
    if (renderer->IsNull())
    {
        std::fprintf(stderr, "render bench: no GL context, nothing to measure\n");
        return 1;
    }
    Runtime runtime;
    // Simulated time advances equally per frame however long drawing takes, so slow and fast
    // machines simulate the same steps.
    runtime.GetTime().SetFixedFrameDelta(1.0f / 60.0f);
    RenderSystem system(*renderer);
    system.SetQualityLevel(1); // Medium: 1024 shadow map, soft shadows, no MSAA
    runtime.SetRender(&system);
    BuildLevel(runtime.GetWorld(), system);

    GameObject& cameraObject = runtime.GetWorld().CreateObject("Camera");
    cameraObject.GetTransform().SetLocalEulerAngles({35.0f, 0.0f, 0.0f});
    Camera* camera = cameraObject.AddComponent<Camera>();
    // Must reach past the dome: with a radius of 400 centred at z = 60, its far side is about 464
    // units from the starting camera.
    camera->farClipPlane = 600.0f;

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point from, Clock::time_point to)
    { return std::chrono::duration<double, std::milli>(to - from).count(); };
    // The whole frame, and the part of it the main thread spends before it
    // waits for the rasteriser threads (simulation, gathering, submitting).
    std::vector<double> samples;
    std::vector<double> submitted;
    for (int i = 0; i < 420; ++i)
    {
        // Drifts forward from z = -4 to about 0.19 over the run. The move comes before the clock
        // starts, so it isn't timed.
        cameraObject.GetTransform().SetLocalPosition({0.0f, 9.0f, -4.0f + 0.01f * static_cast<float>(i)});
        const Clock::time_point start = Clock::now();
        runtime.RunFrame(1.0f / 60.0f);
        const Clock::time_point submit = Clock::now();
        // Warm-up frames are finished too, so no queued drawing spills into the first timed frame.
        renderer->Finish();
        // 120 frames at 1/60 s are 2 seconds, one full particle lifetime. The remaining 300 frames
        // are sampled.
        if (i < 120) // particles reach their steady count first
            continue;
        samples.push_back(ms(start, Clock::now()));
        submitted.push_back(ms(start, submit));
    }
    // Read once after the loop, so these counts aren't medians over the samples as the times are.
    const RenderStats& stats = renderer->Stats();
    out.Add("median_ms", Bench::Median(samples));
    out.Add("p95_ms", Bench::Percentile(samples, 0.95));
    out.Add("submit_median_ms", Bench::Median(submitted));
    out.Add("draw_calls", stats.drawCalls);
    out.Add("triangles_drawn", stats.triangles);
    out.Add("particles", stats.particles);
    return 0;
}
