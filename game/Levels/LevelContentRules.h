#pragma once

#include "engine/content/LoadError.h"

#include <string>

namespace Engine
{
class GameObject;
}

namespace DefaultNamespace
{

// What a level scene must hold to be played: under a level root, exactly
// one player, which is where the player starts. `--validate` checks the
// scenes of the levels folder (showcases and tools may use a level root
// without a player); a level of the build checks itself when it wakes.
class LevelContentRules
{
public:
    static constexpr const char* cLevelFolder = "Scenes/Levels/";

    static bool IsLevelScene(const std::string& file);
    // `root` holds the scene's objects (a built scene's holder, or the
    // level root itself).
    static void Check(Engine::GameObject& root, const std::string& file, Engine::LoadErrors& errors);
};

} // namespace DefaultNamespace
