// vaultline: the game's executable. Parses the command line, then runs the
// game, the headless runner or a benchmark.

#include "bench/BenchRegistry.h"
#include "engine/app/Runtime.h"
#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/scene/LayerTable.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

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
    app.add_flag("--headless", headless, "Run without a window (tests, autoplay)");
    app.add_option("--frames", frames, "Stop after this many frames (0 = run until quit)");
    app.add_option("--bench", bench, "Run the benchmark NAME and print its figures (`list` names them)");
    app.add_option("--seed", seed, "Seed of the game-wide random source");
    app.add_option("--fixed-dt", fixedDelta,
                   "Deterministic mode: every frame lasts exactly this many seconds");
    app.add_flag("--quiet", quiet, "Switch game logging off, as the shipped start-up does");
    CLI11_PARSE(app, argc, argv);

    if (!bench.empty())
        return RunBench(bench);
    if (!LoadProjectConfiguration())
        return 1;

    Engine::Log::SetEnabled(!quiet);
    if (seed != 0)
        Engine::Random::Global().Seed(seed);

    Engine::Runtime runtime;
    runtime.Limiter().SetTargetFrameRate(60);
    if (fixedDelta > 0.0f)
        runtime.GetTime().SetFixedFrameDelta(fixedDelta);
    if (!headless)
    {
        // No renderer is linked yet: the game runs as the headless runner.
        std::printf("vaultline: no window yet, running headless at 60 fps%s\n",
                    frames == 0 ? " for 3 seconds" : "");
        if (frames == 0)
            frames = 180;
    }
    runtime.Run(frames);
    std::printf("vaultline: ran %llu frames, %.2f s of game time\n",
                static_cast<unsigned long long>(runtime.GetTime().FrameCount()),
                runtime.GetTime().GameTime());
    return 0;
}
