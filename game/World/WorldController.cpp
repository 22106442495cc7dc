/*
 * Maps stored progress, a world index and a count of levels completed in it, to a style and a
 * length in levels. StyleOf, LevelsIn and WorldOfLevel work from the settings passed to them;
 * CurrentWorldStyle and LevelsInCurrentWorld feed the first two with the index from the data
 * model. IncreaseProgress writes progress back. Empty tables are logged and replaced by fallbacks,
 * and the asset check registered here reports them ahead of play.
 */
#include "game/World/WorldController.h"

#include "game/Persistence/DataModel.h"
#include "game/Session/Settings.h"
#include "game/Session/SettingsInstaller.h"

#include "engine/container/Container.h"
#include "engine/content/AssetValidator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <limits>

namespace DefaultNamespace::Game::Scripts::World
{

VL_REGISTER_COMPONENT(WorldController);

namespace
{
const WorldStylingModel& NeutralStyle()
{
    // Static because StyleOf hands out a reference: the fallback has to outlive the call.
    static const WorldStylingModel style = []
    {
        WorldStylingModel neutral;
        neutral.title = "Neutral";
        neutral.groundColor = {0.78f, 0.8f, 0.76f, 1.0f};
        neutral.objectColor = {0.62f, 0.66f, 0.72f, 1.0f};
        neutral.accentColor = {0.95f, 0.6f, 0.25f, 1.0f};
        neutral.skyColor = {0.55f, 0.72f, 0.92f, 1.0f};
        neutral.waterColor = {0.3f, 0.55f, 0.75f, 1.0f};
        return neutral;
    }();
    return style;
}

// Asked a few times per level, never per frame, so each slip is simply
// logged every time it is met.
void Report(const char* message)
{
    Engine::Log::Error("[WorldController] {}", message);
}
} // namespace

namespace
{
// `--validate` names the slips in the settings asset before a player meets them.
const bool gSettingsCheck = []
{
    // Runs while the constant above is initialised, which is what puts the check in place; the
    // returned true carries no information.
    Engine::AssetValidator::RegisterInstallerCheck(
        "worlds",
        [](Engine::Installer& installer, const std::string& file, Engine::LoadErrors& errors)
        {
            if (const auto* asset = dynamic_cast<const SettingsInstaller*>(&installer))
                WorldController::CheckSettings(asset->settings, file, errors);
        });
    return true;
}();
} // namespace

void WorldController::CheckSettings(const Settings& settings, const std::string& file,
                                    Engine::LoadErrors& errors)
{
    const std::string at = "$.fields.settings.";
    if (settings.worlds.empty())
        errors.push_back({file, at + "worlds", "no world styles: every level would take a neutral style"});
    if (settings.levelsPerWorld.empty())
        errors.push_back({file, at + "levelsPerWorld", "empty: say how many won levels each world lasts"});
    for (std::size_t i = 0; i < settings.levelsPerWorld.size(); ++i)
        if (settings.levelsPerWorld[i] < 1)
            errors.push_back(
                {file, at + "levelsPerWorld[" + std::to_string(i) + "]",
                 "a world lasts at least 1 won level, not " + std::to_string(settings.levelsPerWorld[i])});
    const auto& table = settings.worldMaterialModel.worldMaterials;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i].material)
            errors.push_back({file,
                              at + "worldMaterialModel.worldMaterials[" + std::to_string(i) + "].material",
                              "no material"});
    // The loop index is cast to the enum, which relies on the enum's values running from 0 without
    // gaps.
    const Engine::EnumNames names = Engine::EnumTraits<WorldMaterialTypes>::Names();
    for (std::size_t type = 0; type < names.count; ++type)
        if (!settings.worldMaterialModel.Find(static_cast<WorldMaterialTypes>(type)))
            errors.push_back({file, at + "worldMaterialModel.worldMaterials",
                              std::string("no ") + names.names[type] +
                                  " material: level geometry of that type "
                                  "would keep its authored colour"});
}

void WorldController::Inject(Engine::Injection& injection)
{
    injection.Get(dataModel);
    injection.Get(settings);
}

const WorldStylingModel& WorldController::StyleOf(const Settings& settings, int worldIndex)
{
    const auto& worlds = settings.worlds;
    if (worlds.empty())
    {
        Report("Settings.worlds is empty: every world takes a neutral style until the settings "
               "asset lists the world styles.");
        return NeutralStyle();
    }
    const int count = static_cast<int>(worlds.size());
    // Styles repeat in a cycle: of 5 worlds, index 7 takes number 2. A negative index takes the
    // last style, since % would leave it negative.
    const int index = worldIndex < 0 ? count - 1 : worldIndex % count;
    return worlds[static_cast<std::size_t>(index)];
}

int WorldController::LevelsIn(const Settings& settings, int worldIndex)
{
    const auto& perWorld = settings.levelsPerWorld;
    if (perWorld.empty())
    {
        Report("Settings.levelsPerWorld is empty: a world lasts 10 levels.");
        return cFallbackLevelsPerWorld;
    }
    const int last = static_cast<int>(perWorld.size()) - 1;
    // Lengths do not cycle as styles do; the last entry holds for later worlds. With {3, 5},
    // worlds 0, 1 and 7 last 3, 5 and 5 levels. The empty table must be ruled out first, or the
    // clamp's upper bound would be -1.
    const int levels = perWorld[static_cast<std::size_t>(std::clamp(worldIndex, 0, last))];
    // The floor of 1 is what lets the loop in WorldOfLevel end.
    if (levels < 1)
    {
        Report("Settings.levelsPerWorld has an entry below 1: such a world lasts 1 level.");
        return 1;
    }
    return levels;
}

int WorldController::WorldOfLevel(const Settings& settings, int catalogueIndex)
{
    // With lengths {3, 5}, index 9 leaves 6 after world 0 and 1 after world 1, so it lies in world
    // 2; index 3 opens world 1. A negative index counts as 0.
    int world = 0;
    // Each step takes a whole world of at least one level, so this ends
    // after at most `catalogueIndex` steps.
    for (int left = std::max(catalogueIndex, 0); left >= LevelsIn(settings, world); ++world)
        left -= LevelsIn(settings, world);
    return world;
}

int WorldController::WorldIndex() const
{
    // Without a data model progress reads as the start: world 0, nothing completed.
    return dataModel ? dataModel->WorldIndex() : 0;
}

int WorldController::LevelsCompletedSinceNewWorld() const
{
    return dataModel ? dataModel->LevelsCompletedSinceNewWorld() : 0;
}

int WorldController::LevelsInCurrentWorld() const
{
    return settings ? LevelsIn(*settings, WorldIndex()) : cFallbackLevelsPerWorld;
}

const WorldStylingModel& WorldController::CurrentWorldStyle() const
{
    return settings ? StyleOf(*settings, WorldIndex()) : NeutralStyle();
}

// True while the level that would finish the world is still to be won: in a world of 3, from a
// count of 2 on.
bool WorldController::IsLastLevelOfWorld() const
{
    // Counted without adding: a stored count at the end of the range must
    // not wrap round.
    return LevelsCompletedSinceNewWorld() >= LevelsInCurrentWorld() - 1;
}

void WorldController::IncreaseProgress()
{
    DataModel* model = dataModel.Get();
    if (!model)
        return;
    // The counts come from the stored progress, which an edited or corrupt
    // file may leave at the end of the range: they stop there instead of
    // wrapping round.
    constexpr int cMax = std::numeric_limits<int>::max();
    const int completed = model->LevelsCompletedSinceNewWorld();
    // In a world of 3 the count goes 0, 1, 2, and the next call opens the following world. A count
    // beyond the length, say after the table was shortened, moves on as well.
    if (completed < LevelsInCurrentWorld() - 1)
    {
        model->SetLevelsCompletedSinceNewWorld(completed + 1);
        return;
    }
    model->SetLevelsCompletedSinceNewWorld(0);
    // At the top of the range the index stays put and the same world starts over.
    if (model->WorldIndex() < cMax)
        model->SetWorldIndex(model->WorldIndex() + 1);
}

} // namespace DefaultNamespace::Game::Scripts::World
