#pragma once

#include "engine/scenes/LoadError.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Resources;

// The scenes of the build, in build order (index 0 boots), as project
// configuration in assets/Project/BuildList.json:
//   {"scenes": ["Scenes/Loader", "Scenes/Main Scene", "Scenes/Levels/Level 01"]}
// Scenes are named by the file name of their path ("Level 01"), which must be
// unique across the list.
class BuildList
{
public:
    static constexpr const char* cResource = "Project/BuildList";

    // False with errors (file and JSON path) when the file is missing or
    // wrong: not an array of strings, a path leaving the assets folder, a
    // scene file that is missing or is not a scene, a name used twice.
    static bool Load(Resources& resources, std::vector<std::string>& scenes, LoadErrors& errors);

    // "Scenes/Levels/Level 01" -> "Level 01".
    static std::string NameOf(std::string_view resource);
};

} // namespace Engine
