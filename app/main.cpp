// vaultline: the game's executable. Parses the command line, then runs the
// game, the headless runner or a benchmark.

#include "app/AssetRoot.h"
#include "app/BuildInfo.h"
#include "bench/BenchRegistry.h"
#include "engine/app/Application.h"
#include "engine/container/Container.h"
#include "engine/content/AssetValidator.h"
#include "engine/content/BuildList.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Random.h"
#include "engine/host/BuildIdentity.h"
#include "engine/log/Log.h"
#include "engine/platform/InputSystem.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/LayerTable.h"
#include "engine/ui/canvas/EventSystem.h"
#include "game/Autopilot/AutopilotRunner.h"
#include "game/Debug/DebugOptions.h"
#include "game/Playground/PlaygroundScene.h"
#include "game/Replay/ReplayDataFolder.h"
#include "game/Replay/ReplayRecorder.h"
#include "game/Replay/ReplaySession.h"
#include "game/Soak/SoakRunner.h"
#include "game/Services/AdPreview.h"
#include "game/Services/AdReadinessRule.h"
#include "game/Services/ServiceOverrides.h"
#include "game/Services/SimulatedChannel.h"
#include "samples/SampleScene.h"
#include "samples/UiSampleCanvas.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

// Walks the registry in order and runs just the first entry with exactly this name; the entry's
// status becomes the exit code. An unknown name counts as a usage error and gives 2. "list" is
// taken before the search, so a benchmark of that name could not be reached.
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

// Prints each problem on its own line and then the count, so a run without problems still gives
// one line of output. A single problem is enough for exit code 1. An empty path list asks for all
// authored files.
int Validate(const std::string& assetRoot, const std::vector<std::string>& paths)
{
    const Engine::LoadErrors errors = Engine::AssetValidator::Validate(assetRoot, paths);
    for (const Engine::LoadError& error : errors)
        std::printf("%s\n", error.Text().c_str());
    std::printf("vaultline: %zu problem%s found\n", errors.size(), errors.size() == 1 ? "" : "s");
    return errors.empty() ? 0 : 1;
}

// Fills the shared layer table from the content folder. main calls this before validation, the
// build list and the scenes, and ends with 1 when it answers false.
bool LoadProjectConfiguration(const std::string& assetRoot)
{
    std::string error;
    if (!Engine::LayerTable::Project().LoadFromFile(assetRoot + "/Project/Layers.json", error))
    {
        std::fprintf(stderr, "vaultline: %s (run from the repository root)\n", error.c_str());
        return false;
    }
    return true;
}

// The names --scene takes besides resource paths of scene files.
const char* const cBuiltInScenes[] = {"sample", "ui-sample", Playground::cSceneAlias};

// The number in front is the index in the build list, so 0 marks the scene a plain start loads.
// Names outside that list have no index and get a dash.
void PrintSceneNames(const std::vector<std::string>& buildList)
{
    for (std::size_t i = 0; i < buildList.size(); ++i)
        std::printf("%zu: %s (%s)\n", i, Engine::BuildList::NameOf(buildList[i]).c_str(),
                    buildList[i].c_str());
    for (const char* name : cBuiltInScenes)
        std::printf("-: %s\n", name);
    std::printf("-: %s\n", DefaultNamespace::AdPreview::cKinds);
}

// A build-list name, a built-in name, or the resource path of a scene file
// that exists: anything else is refused before the game starts, with the
// names that would do.
bool IsKnownScene(const std::string& scene, const std::vector<std::string>& buildList,
                  Engine::Resources& resources)
{
    for (const std::string& entry : buildList)
        if (scene == entry || scene == Engine::BuildList::NameOf(entry))
            return true;
    for (const char* name : cBuiltInScenes)
        if (scene == name)
            return true;
    // The prefix decides for good: an unknown kind is refused here and is not tried as a file path
    // afterwards. The substr leaves just the kind, without the prefix.
    if (scene.starts_with(DefaultNamespace::AdPreview::cPrefix))
        return DefaultNamespace::AdPreview::IsKnownKind(
            scene.substr(std::string_view(DefaultNamespace::AdPreview::cPrefix).size()));
    std::string file, error;
    std::error_code missing;
    // Both halves must hold: the name has to map to a file path, and a regular file has to lie
    // there. The error text is dropped because main prints its own message, and the error code
    // turns a failed lookup into false instead of an exception.
    return resources.ToFilePath(scene, ".json", file, error) &&
           std::filesystem::is_regular_file(file, missing);
}

} // namespace

// The order matters: parse, let a replay or soak run settle the start choices, take the exits that
// need no window, then build the application, load the scene, run it and write what was asked for.
// Refused arguments end with 2 and failed work with 1; benchmark, replay, autopilot and soak runs
// bring their own codes.
int main(int argc, char** argv)
{
    CLI::App app{"vaultline: a one-thumb 3D action game"};
    bool headless = false;
    std::int64_t frames = 0;
    std::string bench;
    std::uint64_t seed = 0;
    float fixedDelta = 0.0f;
    bool quiet = false;
    std::vector<std::string> validate;
    bool validateAll = false;
    std::string scene;
    std::string screenshot;
    std::string autopilot;
    app.set_version_flag("--version", std::string("vaultline ") + BuildInfo::cVersion + " (build " +
                                          BuildInfo::cBuildId + ")");
    app.add_flag("--headless", headless, "Run without a window (tests, autoplay)");
    // Out-of-range values are refused rather than bent: a deterministic run
    // that silently followed the wall clock, or a run that never ends,
    // would look like it worked.
    app.add_option("--frames", frames, "Stop after this many frames (0 = run until quit)")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{std::numeric_limits<int>::max() - 1}));
    app.add_option("--bench", bench, "Run the benchmark NAME and print its figures (`list` names them)");
    app.add_option("--seed", seed, "Seed of the game-wide random source");
    app.add_option("--fixed-dt", fixedDelta,
                   "Deterministic mode: every frame lasts exactly this many seconds (above 0, at most 1/3)")
        ->check(CLI::Validator(
            [](std::string& text)
            {
                // strtof gives 0 for text that holds no number, so such text fails the lower
                // bound. An empty result tells CLI11 that the value passed, and any other text
                // becomes the error message. 0.02 passes, while 0.5 is refused for being above
                // 1/3.
                const float value = std::strtof(text.c_str(), nullptr);
                // Frames longer than a third of a second are clamped by the
                // clock, so such a value would not be what the run used.
                return std::isfinite(value) && value > 0.0f && value <= 1.0f / 3.0f
                           ? std::string()
                           : "a frame lasts more than 0 and at most 1/3 s, not " + text;
            },
            "SECONDS"));
    app.add_flag("--quiet", quiet, "Switch game logging off, as the shipped start-up does");
    auto* validateOption =
        app.add_option("--validate", validate, "Check authored files (all of assets/ when no path is given)")
            ->expected(0, -1);
    app.add_option("--scene", scene,
                   "Load this scene at start instead of the build list's scene 0 (a name or resource path; "
                   "\"list\" prints the names; \"sample\" is the renderer's demo, \"ui-sample\" the "
                   "interface's, \"playground\" the engine's proof, \"ads:KIND\" a page of the simulated "
                   "channel over the playground)");
    app.add_option("--screenshot", screenshot, "Write the frame after --frames N frames to this PNG file");
    app.add_option("--autopilot", autopilot,
                   "Play the loaded level along its route ROUTE with scripted touches, print the result as "
                   "key: value lines and exit 0 won, 1 lost, 3 timeout, 4 an expectation failed (frames "
                   "last 1/60 s unless --fixed-dt says otherwise; --frames stops the run early)");
    std::string channel;
    std::string ads;
    std::string cohort;
    app.add_option("--channel", channel, "Play as this store channel: common, oppo, vivo, huawei, taptap");
    app.add_option("--ads", ads,
                   "When the channel's ads are ready: always, never, after:SECONDS, random:SEED[:P]");
    app.add_option("--cohort", cohort, "Play this run in the A/B cohort NAME (not stored)");
    std::string recordPath;
    std::string replayPath;
    std::uint64_t soak = 0;
    app.add_option("--soak", soak,
                   "Play N levels in a row through the whole session with the autopilot (routes and choices "
                   "picked by --seed) and print crashes, stuck flows, leaks, memory and frame times as key: "
                   "value lines; exit 0 clean, 1 not")
        ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1000000}));
    app.add_option("--record", recordPath,
                   "Record the session's input, how it started and a checksum of the game each second to FILE "
                   "(frames last 1/60 s unless --fixed-dt says otherwise)");
    app.add_option("--replay", replayPath,
                   "Play the recorded session FILE back exactly and compare its checksums: exit 0 exact, 1 "
                   "diverged (the first frame and what differs are printed), 2 refused");
    // CLI11 leaves parse by throwing for --help and --version too, so both end the program here
    // with 0, before any content is read or a window opens.
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        // --help is a parse "error" that succeeded; everything else is a
        // usage error.
        return app.exit(error) == 0 ? 0 : 2;
    }
    // The option may come without a path, so its count, not the list, tells whether it was given.
    // Empty strings are then dropped, which leaves an empty list to stand for everything.
    validateAll = validateOption->count() > 0;
    std::erase(validate, std::string());

    // A replay starts the run exactly as its recording did: the file's
    // choices replace the command line's.
    std::optional<DefaultNamespace::ReplayFile> replay;
    // Must run before the soak, seed and step defaults below, since those look at the values the
    // recording puts in place.
    if (!replayPath.empty())
    {
        if (!recordPath.empty() || !autopilot.empty() || !screenshot.empty())
        {
            std::fprintf(stderr, "vaultline: --replay plays a recording on its own (no --record, --autopilot or "
                                 "--screenshot)\n");
            return 2;
        }
        std::string error;
        replay = DefaultNamespace::ReplaySession::Load(replayPath, error);
        // A file that loads may still be unfit to play. Resetting the optional sends both cases
        // through the one refusal below, with whichever message was written to error.
        if (replay && !DefaultNamespace::ReplaySession::IsPlayable(*replay, error))
            replay.reset();
        if (!replay)
        {
            std::fprintf(stderr, "vaultline: replay refused: %s\n", error.c_str());
            return 2;
        }
        // Empty values are copied as well: a recording made without --scene clears a --scene typed
        // next to --replay, so the run boots from scene 0 as the recorded one did.
        seed = replay->seed;
        fixedDelta = replay->fixedDelta;
        scene = replay->scene;
        channel = replay->channel;
        ads = replay->readiness;
        cohort = replay->cohort;
    }
    if (soak > 0)
    {
        // The replay has already put its own scene into this variable, but testing replay as well
        // also catches a recording that was started without a scene.
        if (!scene.empty() || !autopilot.empty() || replay)
        {
            std::fprintf(stderr, "vaultline: --soak boots the game as it ships (no --scene, --autopilot or --replay)\n");
            return 2;
        }
        // A flown route never follows the wall clock; revive videos are
        // offered unless the command line says otherwise.
        if (fixedDelta <= 0.0f)
            fixedDelta = 1.0f / 60.0f;
        // Only fills a gap: a rule typed with --ads is kept.
        if (ads.empty())
            ads = "always";
    }
    // True for the runs whose outcome must not depend on the wall clock. It later decides about
    // silent audio and about setting the fixed step before the first frame.
    const bool exactRun = replay || !recordPath.empty() || soak > 0;
    // From here on an exact run has a nonzero seed and a positive step. With --record alone, seed
    // 0 becomes 0x5eed and the step 1/60 s; values that were given stay as they are.
    if (exactRun)
    {
        // The default seed written out, so the file says what the run used.
        if (seed == 0)
            seed = 0x5eed;
        // A recording runs under the fixed step: only that can be replayed.
        if (fixedDelta <= 0.0f)
            fixedDelta = 1.0f / 60.0f;
    }

    // Benchmarks leave before the asset root is looked up and the layer table is filled, so one
    // that needs content has to load it itself.
    if (!bench.empty())
        return RunBench(bench);
    const std::string assetRoot = FindAssetRoot();
    if (!LoadProjectConfiguration(assetRoot))
        return 1;
    if (validateAll)
        return Validate(assetRoot, validate);

    // The build list and the --scene name are checked before any window opens.
    std::vector<std::string> buildList;
    {
        // A throwaway world, just enough to read the build list and resolve paths. It ends with
        // this block, before the application creates the world the game runs in; only buildList
        // lives on.
        Engine::World world;
        Engine::Resources resources(world, assetRoot);
        Engine::LoadErrors errors;
        if (!Engine::BuildList::Load(resources, buildList, errors))
        {
            for (const Engine::LoadError& error : errors)
                std::fprintf(stderr, "vaultline: %s\n", error.Text().c_str());
            return 1;
        }
        // Has to come before the check below, which would refuse "list" as an unknown scene.
        if (scene == "list")
        {
            PrintSceneNames(buildList);
            return 0;
        }
        // An empty name is no mistake: it means scene 0 of the build list.
        if (!scene.empty() && !IsKnownScene(scene, buildList, resources))
        {
            std::fprintf(
                stderr, "vaultline: no scene \"%s\"; --scene takes a scene file's resource path or one of:\n",
                scene.c_str());
            for (const std::string& entry : buildList)
                std::fprintf(stderr, "  %s\n", Engine::BuildList::NameOf(entry).c_str());
            for (const char* name : cBuiltInScenes)
                std::fprintf(stderr, "  %s\n", name);
            std::fprintf(stderr, "  %s\n", DefaultNamespace::AdPreview::cKinds);
            return 2;
        }
    }

    Engine::Log::SetEnabled(!quiet);
    // Seed 0 counts as not given and leaves the generator as it is. Exact runs have had their 0
    // replaced above, so they are always seeded here.
    if (seed != 0)
        Engine::Random::Global().Seed(seed);

    std::optional<DefaultNamespace::ReplayFile> recording;
    // Declared before the application, so it is destroyed after it and the folder object outlives
    // everything that runs on top of it.
    std::unique_ptr<DefaultNamespace::ReplayDataFolder> replayData;
    // A development build keeps every windowed run under the fixed step as
    // a replay in memory too, so the debug page (F1) can save its last
    // minute for a bug report.
    const bool keepReplay = !recordPath.empty() || (!replay && !headless && fixedDelta > 0.0f &&
                                                    DefaultNamespace::DebugOptions::IsAvailable());
    // --record always gets here. Without it, a windowed run needs a step given by --fixed-dt or
    // set for --soak: --autopilot alone still has fixedDelta at 0 at this point, gets its 1/60 s
    // only after loading, and so keeps no replay in memory.
    if (keepReplay)
    {
        recording.emplace();
        recording->build = Engine::BuildIdentity::Id();
        // The seed can still be 0 for a run kept only in memory, because the default above is
        // filled in for exact runs alone.
        recording->seed = seed != 0 ? seed : 0x5eed;
        recording->fixedDelta = fixedDelta;
        recording->scene = scene;
        recording->channel = channel;
        recording->readiness = ads;
        recording->cohort = cohort;
        // Drawn once and written down, then handed to the service overrides below. A replay takes
        // the stored number instead of drawing a new one, so both runs start from the same value.
        recording->cohortSeed = std::random_device{}();
        // Captured before the application exists, so the recording holds the files as they were
        // before this run could change them.
        recording->files = DefaultNamespace::ReplayDataFolder::Capture(Engine::Preferences::DefaultDirectory());
    }
    else if (replay)
    {
        std::string error;
        replayData = std::make_unique<DefaultNamespace::ReplayDataFolder>(*replay, error);
        // The constructor has no return value, so an empty path is the sign that the folder could
        // not be set up; error then holds the reason.
        if (replayData->Path().empty())
        {
            std::fprintf(stderr, "vaultline: replay refused: %s\n", error.c_str());
            return 1;
        }
    }

    if (!screenshot.empty() && headless)
    {
        std::fprintf(stderr, "vaultline: --screenshot needs a window; it cannot be taken --headless\n");
        return 2;
    }

    Engine::ApplicationSettings settings;
    settings.headless = headless;
    // recording adds the windowed runs that are kept only in memory; those made with --record are
    // already covered by exactRun.
    settings.silentAudio = exactRun || recording.has_value();
    settings.assetRoot = assetRoot;
    Engine::Application application(settings);
    Engine::Runtime& runtime = application.GetRuntime();
    Engine::SceneManager& scenes = application.Scenes();
    // Needed before the first LoadScene: a plain start asks for scene 0 by its index, which only
    // means something once the list is set.
    scenes.SetBuildList(buildList);
    // A mistyped choice is reported and the game starts with its settings.
    auto overrides = std::make_shared<DefaultNamespace::ServiceOverrides>();
    // Only a known channel reaches the overrides. The recording has stored the text as typed, so a
    // replay of a mistyped channel passes through this same check and ends with the same settings.
    if (!channel.empty() && DefaultNamespace::SimulatedChannel::IsKnownChannel(channel))
        overrides->channel = channel;
    else if (!channel.empty())
        std::fprintf(stderr, "vaultline: unknown channel \"%s\"; playing as the settings say\n",
                     channel.c_str());
    std::string adsError;
    // Parse serves as a check here: the rule is passed on as text, and adsError is filled for the
    // message when it is refused.
    if (!ads.empty() && DefaultNamespace::AdReadinessRule::Parse(ads, adsError))
        overrides->readiness = ads;
    else if (!ads.empty())
        std::fprintf(stderr, "vaultline: %s\n", adsError.c_str());
    if (!cohort.empty())
        overrides->cohort = cohort;
    // Any other run leaves the cohort seed of the overrides untouched.
    if (recording)
        overrides->cohortSeed = recording->cohortSeed;
    else if (replay)
        overrides->cohortSeed = replay->cohortSeed;
    // Bound before the first frame runs and before any scene loads, so whatever a scene resolves
    // from this container finds the choices already made.
    application.ProjectContext().BindInstance(overrides);

    // Made before the first frame, which they number from 0; the fixed
    // step holds from that frame on, loading included.
    std::shared_ptr<DefaultNamespace::ReplayRecorder> recorder;
    // The recorder, the player and the objects declared further down use parts of the application.
    // Being declared after it, these locals are destroyed before it.
    std::unique_ptr<DefaultNamespace::ReplayPlayer> player;
    if (exactRun || recording)
        runtime.GetTime().SetFixedFrameDelta(fixedDelta);
    if (recording)
    {
        recorder = std::make_shared<DefaultNamespace::ReplayRecorder>(*application.Input(), runtime.Events(),
                                                                      application.GetWorld(), *recording);
        application.ProjectContext().BindInstance(recorder);
        // A person playing a recorded run plays at the normal pace.
        if (!recordPath.empty())
            runtime.SetPaced(application.GetWindow() != nullptr);
    }
    else if (replay)
        player = std::make_unique<DefaultNamespace::ReplayPlayer>(*application.Input(), runtime.Events(),
                                                                  application.GetWorld(), *replay);
    // Done after the recording has stored the scene, so the file keeps the short alias and a
    // replay resolves it here in the same way. The result is an ordinary resource path and takes
    // the last branch below.
    if (scene == Playground::cSceneAlias)
        scene = Playground::cSceneResource;

    if (!autopilot.empty() && scene.empty())
    {
        std::fprintf(stderr, "vaultline: --autopilot needs the level to fly: give it --scene\n");
        return 2;
    }

    std::unique_ptr<Engine::Container> adPreview;
    // Set only by the branch that loads a build-list entry or a scene file. The autopilot later
    // receives it as the level to fly.
    Engine::SceneId loadedScene = 0;
    if (scene.starts_with(DefaultNamespace::AdPreview::cPrefix))
    {
        // The page is shown over the playground, so that scene has to be complete before Open is
        // called. Loading advances with the frames, which is why frames are run until the load
        // reports done; a failed load also ends the wait and is told apart afterwards.
        auto load = scenes.LoadScene(Playground::cSceneResource, Engine::ELoadMode::Additive);
        while (!load->IsDone())
            runtime.RunFrame(0.0f);
        if (load->Failed())
            return 1;
        adPreview = DefaultNamespace::AdPreview::Open(
            application, scene.substr(std::string_view(DefaultNamespace::AdPreview::cPrefix).size()));
        if (!adPreview)
            return 2;
    }
    else if (scene == "sample")
        Engine::SampleScene::Build(application.GetWorld(), &application.Render());
    else if (scene == "ui-sample")
    {
        // The interface sample draws over the renderer's sample, so both are built. The canvas
        // then gets the application's pointer as its source of input.
        Engine::SampleScene::Build(application.GetWorld(), &application.Render());
        const Engine::UiSampleCanvas ui = Engine::UiSampleCanvas::Build(
            application.GetWorld(), &application.GetResources(), &application.Texts());
        ui.events->SetPointerSource(application.Pointer());
    }
    else
    {
        // The game boots like its build: scene 0 of the build list, unless
        // --scene jumps elsewhere.
        auto load = scene.empty() ? scenes.LoadScene(0, Engine::ELoadMode::Additive)
                                  : scenes.LoadScene(scene, Engine::ELoadMode::Additive);
        while (!load->IsDone())
            runtime.RunFrame(0.0f);
        if (load->Failed())
            return 1;
        // Valid only now: the load is done and has not failed.
        loadedScene = load->Scene();
        if (scene.empty())
            std::printf("vaultline: started at scene 0 (%s) with the content in %s\n", load->Name().c_str(),
                        assetRoot.c_str());
    }
    // Asked this late because only the running application shows whether a window came up. Other
    // runs go on headless in that case.
    if (!screenshot.empty() && !application.GetWindow())
    {
        std::fprintf(stderr, "vaultline: no window could be opened, so no screenshot can be taken\n");
        return 1;
    }
    // Exact and recorded runs have had this step since before loading, and get the same value
    // again. A headless run with just --fixed-dt takes it on here, after its loading frames.
    if (fixedDelta > 0.0f)
        runtime.GetTime().SetFixedFrameDelta(fixedDelta);
    else if (!autopilot.empty())
        // A flown route is a deterministic run whatever the machine's speed.
        runtime.GetTime().SetFixedFrameDelta(1.0f / 60.0f);
    if (!headless && !application.GetWindow())
        std::printf("vaultline: no window could be opened; running headless\n");
    // The frames that loaded the scene count towards --frames: a run asked
    // for N frames reports N. A screenshot is the frame after those N (at
    // least the first frame of the loaded scene: the loading frames show
    // nothing yet).
    const std::uint64_t loadFrames = runtime.GetTime().FrameCount();
    const auto wanted = static_cast<std::uint64_t>(frames);
    // With --frames 100 and 12 loading frames, 88 remain. If loading took more frames than were
    // asked for, the comparison gives 0, where an unsigned subtraction would wrap to a huge count.
    // That 0 must not reach Run, which takes 0 as no limit, so the call below is skipped unless
    // --frames itself was 0.
    std::uint64_t remaining = wanted > loadFrames ? wanted - loadFrames : 0;
    if (!screenshot.empty())
    {
        // The cast keeps the value, as --frames is at most one below the largest int. In the
        // example above the picture is asked for after 88 frames and remaining becomes 89, the
        // extra frame being the one that is captured. Without --frames this makes a run of one
        // frame.
        application.Render().ScreenshotAfterFrames(screenshot, static_cast<int>(remaining));
        remaining += 1;
    }
    // Leaves with the replay's own exit code. The recording and screenshot steps further down are
    // not missed, since neither option can be combined with --replay.
    if (player)
        return DefaultNamespace::ReplaySession::Play(application, *player, *replay,
                                                     application.GetWindow() != nullptr);
    int status = 0;
    std::unique_ptr<DefaultNamespace::Autopilot> pilot;
    if (!autopilot.empty())
    {
        std::string error;
        // Without --frames, a requested screenshot has raised remaining to 1. Passing 0 in that
        // case keeps that single frame from becoming the limit of the whole flight.
        pilot = DefaultNamespace::AutopilotRunner::Run(application, loadedScene, autopilot,
                                                       frames == 0 ? 0 : remaining, error);
        if (!pilot)
        {
            std::fprintf(stderr, "vaultline: --autopilot %s: %s\n", autopilot.c_str(), error.c_str());
            return 2;
        }
        std::printf("%s", pilot->ReportText().c_str());
    }
    else if (soak > 0)
    {
        // The seed is never 0 here, since a soak run is an exact run and had the default filled
        // in.
        DefaultNamespace::SoakRunner runner(application, {soak, seed});
        status = runner.Run();
    }
    else if (remaining > 0 || frames == 0)
        runtime.Run(remaining);
    // The frame count includes the frames that loaded the scene, so --frames 100 reports 100 when
    // loading took fewer.
    std::printf("vaultline: ran %llu frames, %.2f s of game time\n",
                static_cast<unsigned long long>(runtime.GetTime().FrameCount()),
                runtime.GetTime().GameTime());
    // A recorder also exists for runs kept only in memory. Those have no path and write nothing
    // here.
    if (recorder && !recordPath.empty())
    {
        std::string error;
        // One snapshot serves both the file and the printed counts, so the two agree.
        const DefaultNamespace::ReplayFile recorded = recorder->Snapshot();
        if (!DefaultNamespace::ReplaySession::Save(recordPath, recorded, error))
        {
            std::fprintf(stderr, "vaultline: the recording was not kept: %s\n", error.c_str());
            return 1;
        }
        std::printf("recorded: %s (%llu frames, %zu input changes, %zu checks)\n", recordPath.c_str(),
                    static_cast<unsigned long long>(recorded.endFrame), recorded.inputs.size(),
                    recorded.checks.size());
    }
    if (!screenshot.empty())
    {
        // The wait has to come before the count, or a picture still being written would be
        // reported as missing.
        application.Render().Renderer().WaitForScreenshots();
        if (application.Render().Renderer().ScreenshotsWritten() == 0)
        {
            std::fprintf(stderr, "vaultline: the screenshot '%s' was not written\n", screenshot.c_str());
            return 1;
        }
    }
    // A run cut short by --frames was asked for: it is no failure.
    if (pilot && pilot->IsDone())
        return pilot->ExitCode();
    // Still 0 unless the soak run set it. An autopilot stopped before it was done ends here as
    // well.
    return status;
}
