#pragma once

#include "engine/content/LoadError.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class GameObject;
class Installer;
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
    // Checks of what a built template must hold for the components on it
    // (a gun without its muzzle, say), run on every template file that
    // builds; `file` is the template's file, for the message.
    using TemplateCheck = std::function<void(GameObject& root, const std::string& file, LoadErrors& errors)>;
    static void RegisterTemplateCheck(std::string name, TemplateCheck check);
    static void CheckTemplateContent(GameObject& root, const std::string& file, LoadErrors& errors);
    // Checks of what a built scene means rather than how it is written
    // (game rules such as "every detonator pad has a bomb"): run on the
    // scene's objects, built but never woken, under one inactive root.
    // Checks of what a setting asset's values mean (a list that must not be
    // empty, a count that must be at least 1), run on every setting asset
    // that loads; `file` is the asset's file, for the message.
    using InstallerCheck =
        std::function<void(Installer& installer, const std::string& file, LoadErrors& errors)>;
    static void RegisterInstallerCheck(std::string name, InstallerCheck check);
    using SceneCheck = std::function<void(GameObject& root, const std::string& file, LoadErrors& errors)>;
    static void RegisterSceneCheck(SceneCheck check);
    // Rules that need to load more content to judge a scene or template
    // (a player's movement settings asset, looked up by name): run on every
    // scene and template that built, with the validation's resources.
    using ContentCheck = std::function<void(Resources& resources, GameObject& root, const std::string& file,
                                            LoadErrors& errors)>;
    static void RegisterContentCheck(ContentCheck check);

    // `paths` are files or folders (recursively); empty means the whole
    // assets folder. Returns the errors found.
    static LoadErrors Validate(const std::string& assetRoot, const std::vector<std::string>& paths);
};

} // namespace Engine
