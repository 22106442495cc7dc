// Figures of the guns and bullets as a busy combat scene has them: 30 guns
// that each cast their aim ray and show their laser every frame, 5 bullets
// always in flight sweeping their path among 30 characters and 100 props.
// Game code and queries only: no rendering.

#include "bench/BenchRegistry.h"
#include "game/Opponents/Weapons/AttributeWeaponController.h"
#include "game/Opponents/Weapons/BulletController.h"
#include "game/Opponents/Weapons/BulletControllerFactory.h"
#include "game/Player/PlayerController.h"
#include "game/Session/Settings.h"

#include "engine/animation/Animator.h"
#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/ProjectCollisionMatrix.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/RigSkin.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <cmath>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// steady_clock never runs backwards, so a change of the system time cannot distort a figure; the
// double-based duration keeps fractions of a millisecond.
double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

VL_BENCH(weapons, "30 guns aiming with lasers and 5 bullets in flight among 30 characters and 100 props")
{
    // The layer table comes first because the collision matrix and the NameToLayer calls below
    // read the same project table.
    std::string layersError;
    if (!Engine::LayerTable::Project().LoadFromFile("assets/Project/Layers.json", layersError))
    {
        std::fprintf(stderr, "%s\n", layersError.c_str());
        return 1;
    }
    // Messages written during a frame would count towards its time, so logging is off while
    // measuring; the earlier setting is kept to be put back after the last frame.
    const bool logging = Engine::Log::IsEnabled();
    Engine::Log::SetEnabled(false);
    Engine::Runtime runtime;
    Engine::World& world = runtime.GetWorld();
    // Game time advances by the same step however long a frame takes to compute, so the 900 frames
    // cover 15 s of play on a fast or a slow machine.
    runtime.GetTime().SetFixedFrameDelta(1.0f / 60.0f);
    Engine::PhysicsWorldSettings physicsSettings;
    physicsSettings.collisionMatrix = Engine::ProjectCollisionMatrix(Engine::LayerTable::Project());
    auto physics = std::make_shared<Engine::PhysicsSystem>(world, physicsSettings);
    auto tweens = std::make_shared<Engine::TweenManager>();
    auto resources = std::make_shared<Engine::Resources>(world, "assets");
    // The runtime gets plain pointers; ownership stays with the shared_ptr locals, which the
    // container is also given below.
    runtime.SetPhysics(physics.get());
    runtime.SetTweens(tweens.get());

    Engine::Container context(world, "Level");
    Engine::LoadErrors errors;
    std::unique_ptr<Engine::Installer> tuning = resources->InstallerAsset("Settings/Settings", errors);
    Engine::Ref<Engine::GameObject> gunTemplate = resources->Template("Templates/Weapons/Gun", errors);
    // Both assets are requested before the check, so one run can print the load errors of both.
    if (!tuning || !gunTemplate.IsValid())
    {
        for (const Engine::LoadError& error : errors)
            std::fprintf(stderr, "%s\n", error.Text().c_str());
        return 1;
    }
    tuning->InstallBindings(context);
    // The shared services are bound before the container creates its first character or gun, so
    // they are there to be injected.
    context.BindInstance(physics);
    context.BindInstance(tweens);
    context.BindInstance(resources);
    context.Bind<DefaultNamespace::BulletController::Factory>()
        .FromNew<DefaultNamespace::BulletController::Factory>()
        .AsSingle();
    auto settings = context.Resolve<std::shared_ptr<DefaultNamespace::Settings>>();
    // Set before the first gun exists, so no shot is fired under another limit.
    settings->bulletMaxDistanceBeforeDestruct = 30.0f;

    const int defaultLayer = Engine::LayerTable::Project().NameToLayer("Default");
    Engine::GameObject& ground = world.CreateObject("Ground");
    ground.SetLayer(Engine::LayerTable::Project().NameToLayer("Ground"));
    // The box is 1 high and centred at -0.5, which puts its top at y = 0; the props, 1 high and
    // centred at 0.5, rest on it.
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<Engine::BoxCollider>()->SetSize({80, 1, 80});
    for (int i = 0; i < 100; ++i)
    {
        Engine::GameObject& prop = world.CreateObject("Prop");
        prop.SetLayer(defaultLayer);
        // A 10 by 10 grid with 6 units between props: i = 37 gives column 7 and row 3, so x = -30
        // + 42 = 12 and z = -30 + 18 + 3 = -9.
        prop.GetTransform().SetPosition({-30.0f + 6.0f * (i % 10), 0.5f, -30.0f + 6.0f * (i / 10) + 3.0f});
        prop.AddComponent<Engine::BoxCollider>()->SetSize({1, 1, 1});
    }
    // Characters on a mask layer, in a ring the guns shoot across.
    for (int i = 0; i < 30; ++i)
    {
        auto* character = context.NewComponentOnNewObject<DefaultNamespace::PlayerController>("Character");
        Engine::GameObject& object = character->Owner();
        object.SetLayer(defaultLayer);
        // Thirty characters stand 12 degrees apart on a circle of radius 12.
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / 30.0f;
        object.GetTransform().SetPosition({12.0f * std::cos(angle), 0, 12.0f * std::sin(angle)});
        // Kinematic bodies are not pushed by gravity or contacts, so the ring keeps its shape for
        // the whole run.
        object.AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        auto* capsule = object.AddComponent<Engine::CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        // Half the height, so the capsule starts at the feet and the guns at 1.2 lie within its
        // span.
        capsule->SetCenter({0, 0.9f, 0});
    }
    std::vector<DefaultNamespace::AttributeWeaponController*> guns;
    for (int i = 0; i < 30; ++i)
    {
        Engine::GameObject* copy = context.Instantiate(*gunTemplate);
        // Half a step of offset puts each gun's angle between two characters: gun 0 sits at 6
        // degrees, characters 0 and 1 at 0 and 12.
        const float angle = 2.0f * 3.14159265f * (static_cast<float>(i) + 0.5f) / 30.0f;
        // 37 and 360 share no factor, so the 30 headings all differ; gun 10 turns by 370 degrees,
        // which is 10.
        copy->GetTransform().SetPositionAndRotation(
            {6.0f * std::cos(angle), 1.2f, 6.0f * std::sin(angle)},
            Engine::Math::AngleAxis(static_cast<float>(i) * 37.0f, {0, 1, 0}));
        guns.push_back(copy->GetComponent<DefaultNamespace::AttributeWeaponController>());
    }
    // One frame lets the new components start up before their lasers are switched on.
    runtime.RunFrame(0.0f);
    for (auto* gun : guns)
    {
        gun->ToggleLaserEnabled(true);
        gun->SetLineType(DefaultNamespace::AttributeWeaponController::LineTypes::Active);
    }

    // Bullets can be destroyed inside RunFrame, so they are held as handles that can be asked
    // whether their object still exists.
    std::vector<Engine::Ref<DefaultNamespace::BulletController>> bullets;
    std::vector<double> frames;
    std::vector<double> game;
    int fired = 0;
    for (int frame = 0; frame < 900; ++frame)
    {
        const auto start = Clock::now();
        // What the opponents do with their guns each frame: aim, show the
        // aim, and keep five bullets in the air.
        for (std::size_t i = 0; i < guns.size(); ++i)
        {
            // The result of TryGetHit is not examined, so the laser is updated in every frame,
            // whether or not the ray met something.
            DefaultNamespace::AbstractWeaponController::Hit hit;
            guns[i]->TryGetHit(
                {guns[i]->BulletPosition()->GetTransform().Position(), guns[i]->GetTransform().Forward()},
                hit);
            guns[i]->ShowAimAt(hit.point);
        }
        // Finished bullets leave the list before the top-up counts it. IsValid is tested first,
        // since IsDestructed may only be called on a live bullet.
        std::erase_if(bullets,
                      [](const auto& bullet) { return !bullet.IsValid() || bullet->IsDestructed(); });
        while (bullets.size() < 5)
        {
            // The shot counter walks through the guns in turn, so shot 30 comes from gun 0 again.
            auto* gun = guns[static_cast<std::size_t>(fired++) % guns.size()];
            DefaultNamespace::AbstractWeaponController::Hit hit;
            gun->TryGetHit({gun->BulletPosition()->GetTransform().Position(), gun->GetTransform().Forward()},
                           hit);
            gun->Fire(hit);
            // Without a bullet the list does not grow, so going on could loop forever; the next
            // frame tries again.
            if (gun->LastBullet() == nullptr)
                break;
            bullets.emplace_back(gun->LastBullet());
        }
        // Both samples count from the same start, so the frame figure includes the aiming and
        // firing.
        game.push_back(MsSince(start));
        runtime.RunFrame(0.0f);
        frames.push_back(MsSince(start));
    }
    Engine::Log::SetEnabled(logging);
    // The size check keeps the erased range inside the vectors; 840 of the 900 samples remain.
    if (frames.size() > 60)
    {
        frames.erase(frames.begin(), frames.begin() + 60); // warm-up
        game.erase(game.begin(), game.begin() + 60);
    }
    out.Add("weapons_frame_median_ms", Bench::Median(frames));
    out.Add("weapons_frame_p95_ms", Bench::Percentile(frames, 0.95));
    out.Add("aim_and_fire_median_ms", Bench::Median(game));
    // Covers all 900 frames, including the 60 left out of the timings.
    out.Add("bullets_fired", fired);
    return 0;
}
