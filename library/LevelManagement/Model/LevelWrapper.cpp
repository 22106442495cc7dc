/*
 * Builds level catalogue entries from a scene path or a generated level. The constructors derive
 * the scene name and the extension-free path once; LevelName and SceneToLoad later just choose
 * among the stored values.
 */
#include "library/LevelManagement/Model/LevelWrapper.h"

#include "library/LevelManagement/Model/AbstractGeneratedLevel.h"

namespace LibraryOrlix::LevelManagement::Model
{

std::string LevelWrapper::FileStem(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A dot in first place is kept, so ".hidden" stays whole, while "Levels/Level 01.scene" gives
    // "Level 01".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

// sceneName is declared before scenePath, so FileStem reads path before it is moved from; swapping
// the two fields would break this.
LevelWrapper::LevelWrapper(std::string path)
    : isConstructed(true), sceneName(FileStem(path)), scenePath(std::move(path))
{
    // Resource paths carry no extension.
    const std::size_t dot = scenePath.rfind('.');
    // Only a dot inside the last segment counts, so "Scenes/v1.2/Level" keeps its full path.
    const std::size_t slash = scenePath.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1))
        scenePath.resize(dot);
}

// scenePath stays empty here, so SceneToLoad falls back to the scene name.
LevelWrapper::LevelWrapper(std::shared_ptr<AbstractGeneratedLevel> level, std::string scene)
    : isConstructed(true), generatedLevel(std::move(level)), sceneName(std::move(scene))
{
}

const std::string& LevelWrapper::LevelName() const
{
    return generatedLevel ? generatedLevel->Name() : sceneName;
}

void LevelWrapper::CopySettingsFrom(const LevelWrapper& existing)
{
    enabledOnSecondPlaythrough = existing.enabledOnSecondPlaythrough;
    repeatInfinitely = existing.repeatInfinitely;
}

void LevelWrapper::Reflect(Engine::FieldVisitor& visitor)
{
    Engine::Field(visitor, "enabledOnSecondPlaythrough", enabledOnSecondPlaythrough);
    Engine::Field(visitor, "repeatInfinitely", repeatInfinitely);
    Engine::Field(visitor, "isConstructed", isConstructed);
    Engine::Field(visitor, "sceneName", sceneName);
    Engine::Field(visitor, "scenePath", scenePath);
}

} // namespace LibraryOrlix::LevelManagement::Model
