/*
 * Checks asset files by loading them into a temporary world and gathers the problems in one list
 * instead of stopping at the first. Validate collects and sorts the files, then sends each one to
 * the check registered for its extension, to the project configuration readers, or to CheckFile,
 * which chooses by the document's "kind". Scenes and templates also pass through the registered
 * content checks, and installers through the installer checks. The registrations live in static
 * maps shared by the whole process, so they must be made before Validate runs.
 */
#include "engine/content/AssetValidator.h"

#include "engine/content/BuildList.h"
#include "engine/content/GameObjectContext.h"
#include "engine/content/IAuthoredCheck.h"
#include "engine/content/InstallerRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/backend/JsonDocument.h"
#include "engine/content/backend/SceneBuilder.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace Engine
{
namespace
{
std::map<std::string, AssetValidator::Check>& Kinds()
{
    // Built on the first call, so a registration made during another source file's static
    // initialisation finds the map ready. The other registries here work the same way.
    static std::map<std::string, AssetValidator::Check> kinds;
    return kinds;
}

struct RegisteredContentCheck
{
    AssetValidator::EContentScope scope;
    AssetValidator::ContentCheck check;
};

std::map<std::string, RegisteredContentCheck>& ContentChecks()
{
    static std::map<std::string, RegisteredContentCheck> checks;
    return checks;
}

void RunContentChecks(AssetValidator::EContentScope scope, Resources& resources, GameObject& root,
                      const std::string& file, LoadErrors& errors)
{
    // Checks run in name order. The scopes are compared as bits: a check registered with both the
    // Scenes and Templates bits runs for either, one with a single bit only for that one.
    for (const auto& [name, registered] : ContentChecks())
        if ((static_cast<int>(registered.scope) & static_cast<int>(scope)) != 0)
            registered.check(resources, root, file, errors);
}

std::map<std::string, AssetValidator::InstallerCheck>& InstallerChecks()
{
    static std::map<std::string, AssetValidator::InstallerCheck> checks;
    return checks;
}

std::map<std::string, AssetValidator::Check>& FileTypes()
{
    static std::map<std::string, AssetValidator::Check> types;
    return types;
}

void CheckScene(Resources& resources, const std::string& resource, LoadErrors& errors)
{
    std::shared_ptr<const JsonDocument> document = resources.Document(resource, errors);
    if (!document)
        return;
    World& world = resources.GetWorld();
    // Everything the scene builds hangs below this one object, so the checks get a single root to
    // search and one Destroy removes it all.
    GameObject& holder = world.CreateObject("Validating " + resource);
    holder.SetActive(false);
    SceneDescription description;
    SceneBuilder builder(world, resources, errors);
    if (builder.BuildScene(*document, &holder.GetTransform(), description))
    {
        GameObjectContext::CheckBindings(holder, document->file, errors);
        RunAuthoredChecks(holder, document->file, errors);
        RunContentChecks(AssetValidator::EContentScope::Scenes, resources, holder, document->file, errors);
    }
    // Runs even when the build above failed, so installer problems are reported in the same pass
    // for whatever the description holds by then.
    for (const SceneDescription::InstallerSpec& spec : description.installers)
    {
        if (!spec.type.empty() && !InstallerRegistry::Global().Find(spec.type))
            errors.push_back({document->file, "$.installers", "unknown installer \"" + spec.type + "\""});
        // Loaded only for the errors it adds; the installer itself is dropped at once.
        if (!spec.asset.empty())
            resources.InstallerAsset(spec.asset, errors);
    }
    // The world is shared by all files of a run, so this scene is cleared out before the next file
    // is checked.
    world.Destroy(holder);
    world.FlushDestroyed();
}

void CheckTemplate(Resources& resources, const std::string& resource, LoadErrors& errors)
{
    const Ref<GameObject> original = resources.Template(resource, errors);
    // The document supplies the file path that the checks put in their errors. Both loads may
    // report the same fault; Validate merges equal errors at the end.
    std::shared_ptr<const JsonDocument> document = resources.Document(resource, errors);
    if (original && document)
    {
        GameObjectContext::CheckBindings(*original, document->file, errors);
        RunAuthoredChecks(*original, document->file, errors);
        RunContentChecks(AssetValidator::EContentScope::Templates, resources, *original, document->file,
                         errors);
    }
}

void CheckInstaller(Resources& resources, const std::string& resource, LoadErrors& errors)
{
    std::unique_ptr<Installer> installer = resources.InstallerAsset(resource, errors);
    std::shared_ptr<const JsonDocument> document = resources.Document(resource, errors);
    if (!installer || !document)
        return;
    // Each registered check is handed every installer, whatever its type, so a check meant for one
    // type has to recognise it by itself.
    for (const auto& [name, check] : InstallerChecks())
        check(*installer, document->file, errors);
}
} // namespace

void AssetValidator::RegisterKind(std::string kind, Check check)
{
    // Registering a kind again replaces the earlier check. CheckFile compares "scene", "template"
    // and "installer" first, so a check registered under one of those names is not reached.
    Kinds()[std::move(kind)] = std::move(check);
}

void AssetValidator::RegisterInstallerCheck(std::string name, InstallerCheck check)
{
    InstallerChecks()[std::move(name)] = std::move(check);
}

void AssetValidator::RegisterContentCheck(std::string name, EContentScope scope, ContentCheck check)
{
    // The name is the key and sets the running order; reusing it replaces both the scope and the
    // check.
    ContentChecks()[std::move(name)] = {scope, std::move(check)};
}

namespace
{
void CheckFile(Resources& resources, const std::filesystem::path& file, const std::string& resource,
               LoadErrors& errors)
{
    std::shared_ptr<const JsonDocument> document = resources.DocumentFile(file.string(), errors);
    if (!document)
        return;
    const nlohmann::json& root = document->root;
    // A root that is not an object, a missing "kind" and one that is not a string, such as 3, all
    // give an empty kind. Testing in this order keeps the lookup from touching a value of the
    // wrong shape.
    const std::string kind = root.is_object() && root.contains("kind") && root["kind"].is_string()
                                 ? root["kind"].get<std::string>()
                                 : std::string();
    if (kind == "scene")
        CheckScene(resources, resource, errors);
    else if (kind == "template")
        CheckTemplate(resources, resource, errors);
    else if (kind == "installer")
        CheckInstaller(resources, resource, errors);
    else if (auto custom = Kinds().find(kind); custom != Kinds().end())
        custom->second(resources, resource, errors);
    else
        errors.push_back(
            {file.string(), "$.kind",
             kind.empty() ? "every asset file names its \"kind\"" : "unknown kind \"" + kind + "\""});
}
} // namespace

void AssetValidator::RegisterFileType(std::string extension, Check check)
{
    // The key is compared with path::extension(), which includes the dot, so register ".abc" and
    // not "abc". These checks are looked up before the JSON handling, so one registered for
    // ".json" would take over those files.
    FileTypes()[std::move(extension)] = std::move(check);
}

LoadErrors AssetValidator::Validate(const std::string& assetRoot, const std::vector<std::string>& paths)
{
    namespace fs = std::filesystem;
    LoadErrors errors;
    std::vector<fs::path> files;
    // With no paths given, the whole asset folder is checked.
    const std::vector<std::string> roots = paths.empty() ? std::vector<std::string>{assetRoot} : paths;
    for (const std::string& root : roots)
    {
        // With an error code, a path that does not exist makes these tests return false instead of
        // throwing, and it ends up reported in the last branch.
        std::error_code error;
        if (fs::is_directory(root, error))
        {
            for (const auto& entry : fs::recursive_directory_iterator(root, error))
                if (entry.is_regular_file() && (entry.path().extension() == ".json" ||
                                                FileTypes().contains(entry.path().extension().string())))
                    files.push_back(entry.path());
        }
        else if (fs::is_regular_file(root, error))
            files.push_back(root);
        else
            errors.push_back({root, "", "no such file or folder"});
    }
    // Directory iteration has no defined order; sorting makes each run check the files in the same
    // sequence.
    std::sort(files.begin(), files.end());

    // Declared before the resources that refer to it, so it is destroyed after them.
    World world;
    Resources resources(world, assetRoot);
    resources.SetStrictAssets(true);
    // Both sides are made canonical before they are compared, so links and ".." cannot disguise
    // where a file lies. With the root "data/assets", the file "data/assets/../a.json" becomes
    // "../a.json" and is refused, while "data/assets/ui/b.json" becomes "ui/b.json".
    const fs::path base = fs::weakly_canonical(assetRoot);
    for (const fs::path& file : files)
    {
        const fs::path relative = fs::weakly_canonical(file).lexically_relative(base);
        if (relative.empty() || relative.begin()->string() == "..")
        {
            errors.push_back({file.string(), "", "is not below the assets folder " + assetRoot});
            continue;
        }
        std::string resource = relative.generic_string();
        // A check for a file type receives the resource name with its extension still on, unlike
        // the JSON checks below.
        if (auto type = FileTypes().find(file.extension().string()); type != FileTypes().end())
        {
            type->second(resources, resource, errors);
            continue;
        }
        resource.resize(resource.size() - 5); // ".json"

        if (relative.begin()->string() == "Project")
        {
            // Project configuration has formats of its own.
            std::string message;
            // The table is a temporary, loaded only to see whether the file parses and to get the
            // message if it does not.
            if (resource == "Project/Layers" && !LayerTable().LoadFromFile(file.string(), message))
                errors.push_back({file.string(), "$", message});
            std::vector<std::string> scenes;
            // The scene list is thrown away; only the errors matter. The `continue` that follows
            // keeps files of this folder from CheckFile, which would demand a "kind" of them.
            if (resource == BuildList::cResource)
                BuildList::Load(resources, scenes, errors);
            continue;
        }
        // Every reader reports its own format errors; should one still
        // throw, that file is reported and the others are checked anyway.
        try
        {
            CheckFile(resources, file, resource, errors);
        }
        catch (const std::exception& failure)
        {
            errors.push_back({file.string(), "$", std::string("cannot be read: ") + failure.what()});
        }
    }
    // The same broken template reached from several files is one problem.
    std::sort(errors.begin(), errors.end(),
              [](const LoadError& a, const LoadError& b) { return a.Text() < b.Text(); });
    // Unique removes only neighbours, hence the sort by the same text first: A, B, A becomes A, A,
    // B and then A, B. This also leaves the result in text order, not in the order the files were
    // checked.
    errors.erase(std::unique(errors.begin(), errors.end(),
                             [](const LoadError& a, const LoadError& b) { return a.Text() == b.Text(); }),
                 errors.end());
    return errors;
}

} // namespace Engine
