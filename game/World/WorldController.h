#pragma once

#include "game/World/WorldStylingModel.h"

#include "engine/content/LoadError.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>

namespace DefaultNamespace
{
class DataModel;
struct Settings;
} // namespace DefaultNamespace

namespace DefaultNamespace::Game::Scripts::World
{

// Counts won levels into worlds (main context). A world lasts
// `levelsPerWorld[WorldIndex]` wins (the last entry for every later world);
// the styles of `Settings.worlds` repeat after the last.
//
// Authoring slips never divide by zero or index nothing: an empty
// `levelsPerWorld` counts as one world of 10, an entry below 1 as 1, and an
// empty `worlds` list as one neutral style — each logged, naming the
// setting.
class WorldController final : public Engine::Component
{
    VL_COMPONENT(WorldController)
public:
    static constexpr int cFallbackLevelsPerWorld = 10;

    void Inject(Engine::Injection& injection) override;

    int WorldIndex() const;
    int LevelsCompletedSinceNewWorld() const;
    int LevelsInCurrentWorld() const;
    const WorldStylingModel& CurrentWorldStyle() const;
    bool IsLastLevelOfWorld() const;

    // One more won level; the world moves on when its count is reached.
    void IncreaseProgress();

    // The style of world `worldIndex` (repeating; a negative index takes the
    // last) and the wins world `worldIndex` lasts (clamped to the list).
    static const WorldStylingModel& StyleOf(const Settings& settings, int worldIndex);
    static int LevelsIn(const Settings& settings, int worldIndex);
    // The world a player is in while playing the catalogue's level at
    // `catalogueIndex` (0 = the first) on a first pass, by the same counts:
    // how a level opened on its own is styled.
    static int WorldOfLevel(const Settings& settings, int catalogueIndex);
    // The authoring slips above, and a material table without a Ground,
    // Object or Accent material, as `--validate` reports them for the
    // setting asset `file`.
    static void CheckSettings(const Settings& settings, const std::string& file, Engine::LoadErrors& errors);

private:
    Engine::Ref<DataModel> dataModel;
    std::shared_ptr<Settings> settings;
};

} // namespace DefaultNamespace::Game::Scripts::World
