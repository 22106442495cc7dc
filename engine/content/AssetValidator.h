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
    // Rules of the content that a layer above knows (every detonator pad has
    // a bomb, a gun has its muzzle, a level starts one player), run on what
    // each scene or template file builds — inactive and never woken — with
    // the validation's resources for rules that must load more content.
    // `file` names the file in the errors. Registering a name again replaces
    // that check; checks run in the order of their names.
    enum class EContentScope
    {
        Scenes = 1,
        Templates = 2,
        ScenesAndTemplates = 3,
    };
    using ContentCheck = std::function<void(Resources& resources, GameObject& root, const std::string& file,
                                            LoadErrors& errors)>;
    static void RegisterContentCheck(std::string name, EContentScope scope, ContentCheck check);
    // Checks of what a setting asset's values mean (a list that must not be
    // empty, a count that must be at least 1), run on every setting asset
    // that loads; `file` is the asset's file, for the message.
    using InstallerCheck =
        std::function<void(Installer& installer, const std::string& file, LoadErrors& errors)>;
    static void RegisterInstallerCheck(std::string name, InstallerCheck check);

    // `paths` are files or folders (recursively); empty means the whole
    // assets folder. Returns the errors found.
    static LoadErrors Validate(const std::string& assetRoot, const std::vector<std::string>& paths);
};

} // namespace Engine
