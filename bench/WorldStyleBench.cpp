// Figures of restyling a level: a world change on a level of 300 styled
// renderers and 20 prop spots, and the first styling of such a level.

#include "bench/BenchRegistry.h"
#include "engine/app/Runtime.h"
#include "engine/container/Container.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/Session/Settings.h"
#include "game/Session/Signals/ApplyWorldSignal.h"
#include "game/World/PropView.h"
#include "game/World/WorldMaterialView.h"
#include "game/World/WorldStylingController.h"

#include <chrono>
#include <memory>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using namespace DefaultNamespace::Game::Scripts;
using namespace DefaultNamespace::Game::Scripts::World;

// The unnamed namespace keeps this helper local, so another bench can define the same name without
// a clash at link time.
double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

VL_BENCH_NAMED(worlds, "worlds",
               "worlds: restyling a level of 300 renderers and 20 props, and its first styling")
{
    const bool logging = Engine::Log::IsEnabled();
    // Logging is silenced to keep its cost out of the samples and restored once the rounds are
    // done.
    Engine::Log::SetEnabled(false);
    Engine::Runtime runtime;
    runtime.GetTime().SetFixedFrameDelta(1.0f / 60.0f);
    Engine::World& world = runtime.GetWorld();
    auto settings = std::make_shared<DefaultNamespace::Settings>();
    // One shared material for each type that the pieces below refer to.
    for (WorldMaterialTypes type :
         {WorldMaterialTypes::Ground, WorldMaterialTypes::Object, WorldMaterialTypes::Accent})
        settings->worldMaterialModel.worldMaterials.push_back(
            {type, std::make_shared<Engine::Material>("m"), ""});
    Engine::GameObject& holder = world.CreateObject("Templates");
    // Props created under an inactive holder are inactive too, so the templates take no part in
    // the measured frames.
    holder.SetActive(false);
    for (int w = 0; w < 3; ++w)
    {
        WorldStylingModel style;
        style.title = "World";
        // Red runs through 0, 0.2 and 0.4, so a change of world is a real change of colour.
        style.groundColor = {0.2f * w, 0.5f, 0.5f, 1};
        for (int p = 0; p < 4; ++p)
        {
            Engine::GameObject& prop = world.CreateObject("Prop", &holder.GetTransform());
            prop.AddComponent<Engine::MeshRenderer>(std::make_shared<Engine::Material>("prop"));
            style.propPrefabs.push_back(prop.GetRef());
        }
        settings->worlds.push_back(style);
    }
    Engine::Container level(world, "Level");
    level.BindInstance(settings);
    level.InstallSignalBus();
    level.Bus()->DeclareSignal<DefaultNamespace::ApplyWorldSignal>().OptionalSubscriber();
    level.Bind<WorldStylingController>().FromNewComponentOnNewObject().AsSingle();
    // Resolved before the first level is built, so creating the controller is not part of a
    // sample.
    auto styling = level.Resolve<Engine::Ref<WorldStylingController>>();

    std::vector<double> first, restyle;
    for (int round = 0; round < 20; ++round)
    {
        Engine::GameObject& root = world.CreateObject("Level Root");
        // The root stays inactive while it is filled, because the components must be injected
        // before they wake up and use what they were given.
        root.SetActive(false);
        for (int i = 0; i < 300; ++i)
        {
            Engine::GameObject& piece = world.CreateObject("Piece", &root.GetTransform());
            piece.AddComponent<Engine::MeshRenderer>(std::make_shared<Engine::Material>("authored"));
            // i % 3 spreads the pieces evenly, 100 for each of the three values.
            piece.AddComponent<WorldMaterialView>()->materialTypes = {static_cast<WorldMaterialTypes>(i % 3)};
        }
        for (int i = 0; i < 20; ++i)
            world.CreateObject("Prop Spot", &root.GetTransform()).AddComponent<PropView>();
        // The flag includes inactive objects; without it the search would pass over this still
        // inactive level.
        for (Engine::Component* component : root.GetComponentsInChildren<Engine::Component>(true))
            level.InjectComponent(*component);
        root.SetActive(true);
        // The clock starts after the activation, so only the frame itself is counted.
        auto start = Clock::now();
        runtime.RunFrame(0.0f); // every view's Start: the first styling
        first.push_back(MsSince(start));
        // The order is worlds 1, 2, 0, so each Apply switches to a world other than the one
        // applied before it, also across rounds. Twenty rounds give 60 restyle samples and 20
        // first-frame samples.
        for (int w = 1; w <= 3; ++w)
        {
            start = Clock::now();
            styling->Apply(settings->worlds[static_cast<std::size_t>(w % 3)]);
            restyle.push_back(MsSince(start));
            // Runs outside the timed span, so the restyle figure holds the Apply call alone.
            runtime.RunFrame(0.0f);
        }
        world.Destroy(root);
        // Lets the destruction complete, so the next round does not start with the old level still
        // present.
        runtime.RunFrame(0.0f);
    }
    Engine::Log::SetEnabled(logging);
    out.Add("world_style_apply_ms", Bench::Median(restyle));
    out.Add("world_style_apply_p95_ms", Bench::Percentile(restyle, 0.95));
    out.Add("world_style_first_frame_ms", Bench::Median(first));
    return 0;
}
