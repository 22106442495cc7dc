#pragma once

#include "engine/content/LoadError.h"

#include <string>

namespace Engine
{
class GameObject;
class Resources;
} // namespace Engine

namespace DefaultNamespace
{

// What a player character needs of its content before it can play: the
// nodes its controller and installer point at, an animator whose
// controller carries every parameter the code sets, and the movement
// settings asset its move states load by name. `--validate` runs these on
// every scene and template; the level runs them when it wakes, so a broken
// player is named at load, not found as a silent no-op mid-run.
class PlayerContentRules
{
public:
    // Every player character under `root` (inactive ones too).
    static void Check(Engine::Resources* resources, Engine::GameObject& root, const std::string& file,
                      Engine::LoadErrors& errors);
};

} // namespace DefaultNamespace
