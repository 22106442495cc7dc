// Figures of the career data: every count writes the save file at once, on
// the main thread, so a count costs a whole atomic file replacement.

#include "bench/BenchRegistry.h"
#include "engine/content/Resources.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/Career/CareerID.h"
#include "game/Career/GameDataManager.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

namespace
{

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

DefaultNamespace::GameDataManager&
Launch(Engine::World& world, const std::shared_ptr<Engine::Resources>& resources, const fs::path& folder)
{
    Engine::GameObject& object = world.CreateObject("Career Data");
    object.SetActive(false);
    auto* career = object.AddComponent<DefaultNamespace::GameDataManager>();
    career->SetResources(resources);
    career->SetSaveFolder(folder.string());
    object.SetActive(true);
    return *career;
}

} // namespace

VL_BENCH(career, "career data: one counted event (atomic save) and start-up with a saved file")
{
    const bool logging = Engine::Log::IsEnabled();
    Engine::Log::SetEnabled(false);
    const fs::path folder = fs::temp_directory_path() / ("vl-career-bench." + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);

    Engine::World world;
    auto resources = std::make_shared<Engine::Resources>(world, "assets");
    std::vector<double> counts;
    std::vector<double> startups;
    {
        DefaultNamespace::GameDataManager& career = Launch(world, resources, folder);
        if (!career.IsReady())
            return 1;
        for (int i = 0; i < 200; ++i)
        {
            const auto start = Clock::now();
            career.AddTimes(DefaultNamespace::CareerID::quietKill);
            counts.push_back(MsSince(start));
        }
        world.Destroy(career.Owner());
        world.FlushDestroyed();
    }
    for (int i = 0; i < 50; ++i)
    {
        const auto start = Clock::now();
        DefaultNamespace::GameDataManager& career = Launch(world, resources, folder);
        startups.push_back(MsSince(start));
        world.Destroy(career.Owner());
        world.FlushDestroyed();
    }
    fs::remove_all(folder);
    Engine::Log::SetEnabled(logging);

    out.Add("count_save_median_ms", Bench::Median(counts));
    out.Add("count_save_p95_ms", Bench::Percentile(counts, 0.95));
    out.Add("startup_median_ms", Bench::Median(startups));
    return 0;
}
