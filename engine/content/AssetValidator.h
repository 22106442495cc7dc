#pragma once

#include "engine/content/LoadError.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class GameObject;
class Resources;

// Checks authored files the way the game loads them, without running
// anything: unknown component types or fields, wrong value types, dangling
// references and missing assets, each with its file and JSON path. Every
// JSON file below the assets folder names its "kind"; facilities add the
// kinds they own (animation clips, phrase tables...) with RegisterKind.
class AssetValidator
{
public:
    using Check = std::function<void(Resources& resources, const std::string& resource, LoadErrors& errors)>;

    static void RegisterKind(std::string kind, Check check);
    // Files that are not JSON assets but are read as content (glTF props):
    // checked by extension (".gltf"); `resource` keeps its extension.
    static void RegisterFileType(std::string extension, Check check);
    // Checks of what a template must hold beyond loading (a component that
    // needs a sibling), run on every template file; each appends its errors
    // naming `file`.
    using TemplateCheck = std::function<void(GameObject& root, const std::string& file, LoadErrors& errors)>;
    static void RegisterTemplateCheck(TemplateCheck check);

    // `paths` are files or folders (recursively); empty means the whole
    // assets folder. Returns the errors found.
    static LoadErrors Validate(const std::string& assetRoot, const std::vector<std::string>& paths);
};

} // namespace Engine
