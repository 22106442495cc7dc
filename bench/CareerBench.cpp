// Figures of the career data: every count writes the save file at once, on
// the main thread, so a count costs a whole atomic file replacement.

#include "bench/BenchRegistry.h"
#include "engine/app/Application.h"
#include "engine/content/BuildList.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"
#include "game/Career/CareerID.h"
#include "game/Career/CareerMenuButtons.h"
#include "game/Career/GameDataManager.h"
#include "game/Career/UIChangeSkin.h"
#include "game/Screens/MainScreenController.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace
{

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double MsSince(Clock::time_point start)
{
    // Converting to a duration of double milliseconds keeps the fraction, so a 0.25 ms operation
    // reads as 0.25 and not as 0.
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Builds a career manager the way each timing needs it: the object is switched off before the
// component is added and back on only once the resources and the save folder are set, so whatever
// runs on activation finds both in place. The world holds the object; the caller ends its life by
// destroying the returned component's owner.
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

// Hands back the first match, or null when there is none, so callers have to test the result
// before using it.
template <class T>
T* Find(Engine::Application& app)
{
    auto all = app.GetWorld().FindObjectsOfType<T>(true);
    return all.empty() ? nullptr : all.front();
}

// Opening the skin shop in the booted game, from the tap's handler to the
// end of the frame that shows it: every character's icon and the preview
// character built and dressed. The first opening builds everything; later
// ones reuse the icons and the preview.
bool MeasureShop(const fs::path& folder, std::vector<double>& first, std::vector<double>& again)
{
    std::string error;
    if (!Engine::LayerTable::Project().LoadFromFile("assets/Project/Layers.json", error))
        return false;
    // Has to be set before the first Application is constructed, so the booted game finds the
    // bench's folder in its environment from the start. The last argument replaces a value that
    // was already set.
    setenv("VAULTLINE_DATA_DIR", folder.c_str(), 1);
    for (int run = 0; run < 5; ++run)
    {
        // An emptied folder keeps data saved by the counting part or by an earlier run out of this
        // boot.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Engine::ApplicationSettings settings;
        settings.headless = true;
        Engine::Application app(settings);
        app.GetRuntime().GetTime().SetFixedFrameDelta(1.0f / 60.0f);
        std::vector<std::string> scenes;
        Engine::LoadErrors errors;
        if (!Engine::BuildList::Load(app.GetResources(), scenes, errors))
            return false;
        app.Scenes().SetBuildList(scenes);
        app.Scenes().LoadScene(0, Engine::ELoadMode::Additive);
        DefaultNamespace::MainScreenController* menu = nullptr;
        // Runs frames until the menu is up and its animation has ended. The menu is looked up
        // again after each frame because it does not exist until its scene has loaded. The cap of
        // 1200 frames, 20 seconds of game time at 1/60 s, ends the wait when the menu never
        // settles.
        for (int i = 0; i < 1200 && !(menu && menu->IsShowing() && !menu->IsAnimating()); ++i)
        {
            app.GetRuntime().RunFrame(1.0f / 60.0f);
            menu = Find<DefaultNamespace::MainScreenController>(app);
        }
        auto* buttons = Find<DefaultNamespace::CareerMenuButtons>(app);
        auto* shop = Find<DefaultNamespace::UIChangeSkin>(app);
        if (!buttons || !shop || !menu)
            return false;
        // Ten openings in each of five boots: the first of a boot goes to `first`, the other nine
        // to `again`, which makes 5 and 45 samples.
        for (int open = 0; open < 10; ++open)
        {
            const auto start = Clock::now();
            buttons->OpenShop();
            app.GetRuntime().RunFrame(1.0f / 60.0f);
            (open == 0 ? first : again).push_back(MsSince(start));
            // A shop with fewer than four items fails the measurement, since the time of a partly
            // filled shop would say nothing.
            if (shop->ItemCount() < 4)
                return false;
            // Closing and the frame after it lie outside the timed span; they bring the shop back
            // to closed for the next opening.
            shop->CloseMenu();
            app.GetRuntime().RunFrame(1.0f / 60.0f);
        }
    }
    unsetenv("VAULTLINE_DATA_DIR");
    return true;
}

} // namespace

VL_BENCH(career, "career data: one counted event (atomic save) and start-up with a saved file")
{
    const bool logging = Engine::Log::IsEnabled();
    Engine::Log::SetEnabled(false);
    // The process id in the name keeps benches running at the same time out of each other's save
    // files.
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
        // The object has to be gone before the next Launch, or two managers would work on one
        // folder; the flush carries out the destruction now. `career` must not be used after it,
        // hence the enclosing scope.
        world.Destroy(career.Owner());
        world.FlushDestroyed();
    }
    // These launches use the folder the 200 counts were saved to, so they time a start with
    // existing data. Only Launch is inside the timed span, not the teardown.
    for (int i = 0; i < 50; ++i)
    {
        const auto start = Clock::now();
        DefaultNamespace::GameDataManager& career = Launch(world, resources, folder);
        startups.push_back(MsSince(start));
        world.Destroy(career.Owner());
        world.FlushDestroyed();
    }
    std::vector<double> shopFirst;
    std::vector<double> shopAgain;
    // The result is kept and tested only after the folder is removed and logging restored, so a
    // failed shop measurement still gets that cleanup.
    const bool shopOpened = MeasureShop(folder, shopFirst, shopAgain);
    fs::remove_all(folder);
    Engine::Log::SetEnabled(logging);
    if (!shopOpened)
        return 1;

    out.Add("count_save_median_ms", Bench::Median(counts));
    out.Add("count_save_p95_ms", Bench::Percentile(counts, 0.95));
    out.Add("startup_median_ms", Bench::Median(startups));
    out.Add("shop_open_ms", Bench::Median(shopFirst));
    out.Add("shop_reopen_median_ms", Bench::Median(shopAgain));
    return 0;
}
