// vaultline: the game's executable. Parses the command line, then runs the
// game, the headless runner or a benchmark.

#include "bench/BenchRegistry.h"
#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SampleScene.h"
#include "engine/scene/LayerTable.h"
#include "engine/scenes/AssetValidator.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSampleCanvas.h"
#include "game/Playground/PlaygroundScene.h"
#include "game/Services/AdPreview.h"
#include "game/Services/AdReadinessRule.h"
#include "game/Services/ServiceOverrides.h"
#include "game/Services/SimulatedChannel.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

int RunBench(const std::string& name)
{
    if (name == "list")
    {
        for (const Bench::Entry& entry : Bench::Registry())
            std::printf("%s: %s\n", entry.name, entry.description);
        return 0;
    }
    for (const Bench::Entry& entry : Bench::Registry())
    {
        if (name != entry.name)
            continue;
        Bench::Output out;
        const int status = entry.function(out);
        for (const auto& [key, value] : out.Figures())
            std::printf("%s: %.4f\n", key.c_str(), value);
        std::fflush(stdout);
        return status;
    }
    std::fprintf(stderr, "No benchmark named \"%s\"; `vaultline --bench list` names them.\n", name.c_str());
    return 2;
}

int Validate(const std::vector<std::string>& paths)
{
    const Engine::LoadErrors errors = Engine::AssetValidator::Validate("assets", paths);
    for (const Engine::LoadError& error : errors)
        std::printf("%s\n", error.Text().c_str());
    std::printf("vaultline: %zu problem%s found\n", errors.size(), errors.size() == 1 ? "" : "s");
    return errors.empty() ? 0 : 1;
}

bool LoadProjectConfiguration()
{
    std::string error;
    if (!Engine::LayerTable::Project().LoadFromFile("assets/Project/Layers.json", error))
    {
        std::fprintf(stderr, "vaultline: %s (run from the repository root)\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"vaultline: a one-thumb 3D action game"};
    bool headless = false;
    std::uint64_t frames = 0;
    std::string bench;
    std::uint64_t seed = 0;
    float fixedDelta = 0.0f;
    bool quiet = false;
    std::vector<std::string> validate;
    bool validateAll = false;
    std::string scene;
    std::string screenshot;
    app.add_flag("--headless", headless, "Run without a window (tests, autoplay)");
    app.add_option("--frames", frames, "Stop after this many frames (0 = run until quit)");
    app.add_option("--bench", bench, "Run the benchmark NAME and print its figures (`list` names them)");
    app.add_option("--seed", seed, "Seed of the game-wide random source");
    app.add_option("--fixed-dt", fixedDelta,
                   "Deterministic mode: every frame lasts exactly this many seconds");
    app.add_flag("--quiet", quiet, "Switch game logging off, as the shipped start-up does");
    auto* validateOption =
        app.add_option("--validate", validate, "Check authored files (all of assets/ when no path is given)")
            ->expected(0, -1);
    app.add_option(
        "--scene", scene,
        "Load this scene at start (a name or resource path; \"sample\" is the renderer's demo, "
        "\"playground\" the default with a window, \"ui-sample\" the interface's, \"ads:KIND\" a page "
        "of the simulated channel: interstitial, rewarded, banner, native, exit)");
    app.add_option("--screenshot", screenshot, "Write the frame after --frames N frames to this PNG file");
    std::string channel;
    std::string ads;
    std::string cohort;
    app.add_option("--channel", channel, "Play as this store channel: common, oppo, vivo, huawei, taptap");
    app.add_option("--ads", ads,
                   "When the channel's ads are ready: always, never, after:SECONDS, random:SEED[:P]");
    app.add_option("--cohort", cohort, "Play this run in the A/B cohort NAME (not stored)");
    CLI11_PARSE(app, argc, argv);
    validateAll = validateOption->count() > 0;
    std::erase(validate, std::string());

    if (!bench.empty())
        return RunBench(bench);
    if (!LoadProjectConfiguration())
        return 1;
    if (validateAll)
        return Validate(validate);

    Engine::Log::SetEnabled(!quiet);
    if (seed != 0)
        Engine::Random::Global().Seed(seed);

    Engine::ApplicationSettings settings;
    settings.headless = headless;
    Engine::Application application(settings);
    Engine::Runtime& runtime = application.GetRuntime();
    // A mistyped choice is reported and the game starts with its settings.
    auto overrides = std::make_shared<DefaultNamespace::ServiceOverrides>();
    if (!channel.empty() && DefaultNamespace::SimulatedChannel::IsKnownChannel(channel))
        overrides->channel = channel;
    else if (!channel.empty())
        std::fprintf(stderr, "vaultline: unknown channel \"%s\"; playing as the settings say\n",
                     channel.c_str());
    std::string adsError;
    if (!ads.empty() && DefaultNamespace::AdReadinessRule::Parse(ads, adsError))
        overrides->readiness = ads;
    else if (!ads.empty())
        std::fprintf(stderr, "vaultline: %s\n", adsError.c_str());
    if (!cohort.empty())
        overrides->cohort = cohort;
    application.ProjectContext().BindInstance(overrides);
    if (!screenshot.empty())
    {
        // "The frame after N frames": run one more and capture it.
        application.Render().ScreenshotAfterFrames(screenshot, static_cast<int>(frames));
        frames += 1;
    }
    // Until the game's own scenes exist, a windowed start opens the playground.
    if (scene.empty() && application.GetWindow())
        scene = Playground::cSceneAlias;
    if (scene == Playground::cSceneAlias)
        scene = Playground::cSceneResource;

    std::unique_ptr<Engine::Container> adPreview;
    if (scene.starts_with(DefaultNamespace::AdPreview::cPrefix))
    {
        auto load = application.Scenes().LoadScene(Playground::cSceneResource, Engine::ELoadMode::Additive);
        while (!load->IsDone())
            runtime.RunFrame(0.0f);
        adPreview = DefaultNamespace::AdPreview::Open(
            application, scene.substr(std::string_view(DefaultNamespace::AdPreview::cPrefix).size()));
        if (!adPreview)
            return 2;
    }
    else if (scene == "sample")
        Engine::SampleScene::Build(application.GetWorld(), &application.Render());
    else if (scene == "ui-sample")
    {
        Engine::SampleScene::Build(application.GetWorld(), &application.Render());
        const Engine::UiSampleCanvas ui = Engine::UiSampleCanvas::Build(
            application.GetWorld(), &application.GetResources(), &application.Texts());
        ui.events->SetPointerSource(application.Pointer());
    }
    else if (!scene.empty())
    {
        auto load = application.Scenes().LoadScene(scene, Engine::ELoadMode::Additive);
        while (!load->IsDone())
            runtime.RunFrame(0.0f);
        if (load->Failed())
            return 1;
    }
    if (fixedDelta > 0.0f)
        runtime.GetTime().SetFixedFrameDelta(fixedDelta);
    if (!headless && !application.GetWindow())
        std::printf("vaultline: no window could be opened; running headless\n");
    runtime.Run(frames);
    std::printf("vaultline: ran %llu frames, %.2f s of game time\n",
                static_cast<unsigned long long>(runtime.GetTime().FrameCount()),
                runtime.GetTime().GameTime());
    return 0;
}
