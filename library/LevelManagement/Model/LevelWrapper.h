#pragma once

#include "engine/scene/FieldVisitor.h"

#include <memory>
#include <string>

namespace LibraryOrlix::LevelManagement::Model
{

class AbstractGeneratedLevel;

// One entry of the level catalogue: a level scene, or a generated level
// played in the shared generated-level scene.
class LevelWrapper
{
public:
    // Played again on later passes through the catalogue.
    bool enabledOnSecondPlaythrough = true;
    // A generated entry that stays the current level for ever.
    bool repeatInfinitely = false;
    bool isConstructed = false;
    std::shared_ptr<AbstractGeneratedLevel> generatedLevel;
    std::string sceneName;
    // Resource path of the scene ("Scenes/Levels/Level 01"); loading uses it
    // when set, else the scene name (looked up in the build list).
    std::string scenePath;

    LevelWrapper() = default;
    // sceneName = the path's file name without extension.
    explicit LevelWrapper(std::string path);
    LevelWrapper(std::shared_ptr<AbstractGeneratedLevel> level, std::string scene);

    bool IsGeneratedLevel() const { return generatedLevel != nullptr; }
    bool IsSceneLevel() const { return !IsGeneratedLevel(); }
    // The generated level's name for a generated entry, else the scene name.
    const std::string& LevelName() const;
    // The scene to load.
    const std::string& SceneToLoad() const { return scenePath.empty() ? sceneName : scenePath; }

    // Keeps the authored flags when the list is rebuilt.
    void CopySettingsFrom(const LevelWrapper& existing);

    // The generated level is not authored here: it is a typed asset of its
    // own, attached when the catalogue is built.
    void Reflect(Engine::FieldVisitor& visitor);

    static std::string FileStem(const std::string& path);
};

} // namespace LibraryOrlix::LevelManagement::Model
