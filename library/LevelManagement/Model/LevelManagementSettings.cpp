/*
 * Maintains the ordered level catalogue and an optional override level. RegenerateOrderedLevels
 * builds a new list with scene levels first and enabled generated levels after them, carrying
 * settings over from the old list. Reflect exposes the stored fields, including the override and
 * its flag.
 */
#include "library/LevelManagement/Model/LevelManagementSettings.h"

#include "engine/host/Platform.h"
#include "library/LevelManagement/Model/AbstractGeneratedLevel.h"
#include "library/Miscellaneous/Comparers/AlphanumComparer.h"

#include <algorithm>

namespace LibraryOrlix::LevelManagement::Model
{

// The flag is a reflected field and may arrive set from stored data, so it counts only on a
// development host.
bool LevelManagementSettings::IsOverrideLoadLevelSet() const
{
    return isOverrideLoadLevelSet && Engine::Platform::IsDevelopmentHost();
}

void LevelManagementSettings::SetOverrideLoadLevel(const LevelWrapper& level)
{
    overrideLoadLevel = level;
    isOverrideLoadLevelSet = true;
}

void LevelManagementSettings::ClearOverrideLoadLevel()
{
    // The entry is blanked along with the flag, so no old level stays in the reflected data.
    overrideLoadLevel = LevelWrapper();
    isOverrideLoadLevelSet = false;
}

void LevelManagementSettings::RegenerateOrderedLevels(std::vector<std::string> scenePaths)
{
    // Only file names are compared, not folders, and the stable sort leaves scenes with equal
    // names in the order given.
    if (useAlphanumericOrdering)
        std::stable_sort(scenePaths.begin(), scenePaths.end(),
                         [](const std::string& a, const std::string& b)
                         {
                             return Miscellaneous::Comparers::AlphanumComparer::Compare(
                                        LevelWrapper::FileStem(a), LevelWrapper::FileStem(b)) < 0;
                         });
    std::vector<LevelWrapper> rebuilt;
    // Matches on name and kind, so a scene and a generated level with the same name keep separate
    // settings. The first match wins; an entry without one keeps its defaults.
    auto keepFlags = [this](LevelWrapper& entry)
    {
        for (const LevelWrapper& existing : orderedLevels)
            if (existing.LevelName() == entry.LevelName() &&
                existing.IsGeneratedLevel() == entry.IsGeneratedLevel())
            {
                entry.CopySettingsFrom(existing);
                return;
            }
    };
    for (const std::string& path : scenePaths)
    {
        LevelWrapper entry(path);
        keepFlags(entry);
        rebuilt.push_back(std::move(entry));
    }
    for (const auto& generated : generatedLevels)
    {
        // An entry left out here also loses its settings, since the next rebuild finds nothing to
        // copy from.
        if (!generated || !generated->Enabled())
            continue;
        LevelWrapper entry(generated, GeneratedLevelSceneName());
        // Generated entries all point to the one shared scene and differ by their asset.
        entry.scenePath = generatedLevelScenePath;
        keepFlags(entry);
        rebuilt.push_back(std::move(entry));
    }
    // Replaced only at the end, because keepFlags reads the old list while the new one is being
    // filled.
    orderedLevels = std::move(rebuilt);
}

void LevelManagementSettings::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "levelSceneFolderPath", levelSceneFolderPath);
    Engine::Field(visitor, "generatedLevelScenePath", generatedLevelScenePath);
    Engine::Field(visitor, "sceneLevels", sceneLevels);
    Engine::Field(visitor, "automaticallyRegenerateOrderedLevels", automaticallyRegenerateOrderedLevels);
    Engine::Field(visitor, "useAlphanumericOrdering", useAlphanumericOrdering);
    Engine::Field(visitor, "orderedLevels", orderedLevels);
    Engine::Field(visitor, "overrideLoadLevel", overrideLoadLevel);
    Engine::Field(visitor, "isOverrideLoadLevelSet", isOverrideLoadLevelSet);
}

} // namespace LibraryOrlix::LevelManagement::Model
