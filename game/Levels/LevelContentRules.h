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
// one player, which is where the player starts. `--validate` checks every
// scene; the level root checks itself when its scene wakes.
class LevelContentRules
{
public:
    // `root` holds the scene's objects (a built scene's holder, or the
    // level root itself).
    static void Check(Engine::GameObject& root, const std::string& file, Engine::LoadErrors& errors);
};

} // namespace DefaultNamespace
