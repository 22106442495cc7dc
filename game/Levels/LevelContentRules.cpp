/*
 * Reports level roots that do not hold exactly one player, and decides by path which files count
 * as level scenes. The check is registered with the asset validator, where the path filter
 * applies, and can also be called directly on a level root, where it does not.
 */
#include "game/Levels/LevelContentRules.h"

#include "engine/physics/Rigidbody.h"
#include "game/Player/HumanPlayerController.h"
#include "library/LevelManagement/Model/AbstractLevel.h"

#include "engine/content/AssetValidator.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>

namespace DefaultNamespace
{

bool LevelContentRules::IsLevelScene(const std::string& file)
{
    // The folder may stand anywhere in the path, so a file below "Assets/Scenes/Levels/" matches
    // as well.
    return file.find(cLevelFolder) != std::string::npos;
}

void LevelContentRules::Check(Engine::GameObject& root, const std::string& file, Engine::LoadErrors& errors)
{
    using LibraryOrlix::LevelManagement::Model::AbstractLevel;
    for (AbstractLevel* level : root.GetComponentsInChildren<AbstractLevel>(true))
    {
        // Players are counted for each root separately: two separate roots with one player each
        // pass here, and the number of roots is not judged.
        const std::size_t players =
            level->Owner().GetComponentsInChildren<HumanPlayerController>(true).size();
        if (players == 1)
            continue;
        errors.push_back(
            {file, "$",
             players == 0
                 ? fmt::format("the level \"{}\" has no player start: place one player (an instance of "
                               "Templates/Player) under the level root where the run begins",
                               level->Owner().Name())
                 : fmt::format("the level \"{}\" has {} players; a level starts exactly one",
                               level->Owner().Name(), players)});
    }
}

namespace
{
const bool cLevelContentRulesRegistered = []
{
    Engine::AssetValidator::RegisterContentCheck(
        "levels", Engine::AssetValidator::EContentScope::ScenesAndTemplates,
        [](Engine::Resources&, Engine::GameObject& root, const std::string& file, Engine::LoadErrors& errors)
        {
            if (LevelContentRules::IsLevelScene(file))
                LevelContentRules::Check(root, file, errors);
        });
    return true;
}();
} // namespace

} // namespace DefaultNamespace
