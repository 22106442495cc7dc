#pragma once

#include "engine/container/TypeName.h"
#include "engine/scene/FieldVisitor.h"
#include "library/LevelManagement/Model/LevelWrapper.h"

#include <memory>
#include <string>
#include <vector>

namespace LibraryOrlix::LevelManagement::Model
{

class AbstractGeneratedLevel;

// The level catalogue as authored data, held by LevelManagementInstaller's
// setting asset: the ordered list of levels the game plays, plus the
// authoring inputs it is rebuilt from.
class LevelManagementSettings
{
public:
    VL_TYPE_NAME(LevelManagementSettings);

    // Authoring folder of the level scenes (a resource path).
    std::string levelSceneFolderPath = "Scenes/Levels";
    std::string generatedLevelScenePath;
    std::vector<std::string> sceneLevels;
    std::vector<std::shared_ptr<AbstractGeneratedLevel>> generatedLevels;
    bool automaticallyRegenerateOrderedLevels = true;
    bool useAlphanumericOrdering = true;
    // The catalogue, in play order.
    std::vector<LevelWrapper> orderedLevels;
    LevelWrapper overrideLoadLevel;
    bool isOverrideLoadLevelSet = false;

    const std::string& LevelSceneFolderPath() const { return levelSceneFolderPath; }
    std::string GeneratedLevelSceneName() const { return LevelWrapper::FileStem(generatedLevelScenePath); }
    const std::vector<std::string>& SceneLevels() const { return sceneLevels; }
    const std::vector<std::shared_ptr<AbstractGeneratedLevel>>& GeneratedLevels() const
    {
        return generatedLevels;
    }
    const std::vector<LevelWrapper>& OrderedLevels() const { return orderedLevels; }
    const std::vector<LevelWrapper>& GetOrderedLevels() const { return orderedLevels; }

    // The override is a development facility: on a shipped build (not a
    // development host) it is never set, whatever the asset says.
    bool IsOverrideLoadLevelSet() const;
    const LevelWrapper& OverrideLoadLevel() const { return overrideLoadLevel; }
    void SetOverrideLoadLevel(const LevelWrapper& level);
    void ClearOverrideLoadLevel();

    // Rebuilds orderedLevels from scene paths (sceneLevels, or a folder
    // listing) followed by the enabled generated levels, keeping the flags of
    // entries that were already there; scene paths are put in natural order
    // when useAlphanumericOrdering is on.
    void RegenerateOrderedLevels(std::vector<std::string> scenePaths);

    void Reflect(Engine::FieldVisitor& visitor);
};

} // namespace LibraryOrlix::LevelManagement::Model
