/*
 * Turns resource paths into shared content: a path is checked and mapped to a file, the file is
 * read and parsed, and templates, installers and typed assets are made from the result. Failures
 * are not cached, so asking again tries again. A template can pull in others while it builds;
 * mTemplatesLoading holds that chain, and the finished originals live under mTemplateHolder.
 * Loader setups have to be added before a Resources is constructed, because only the constructor
 * runs them.
 */
#include "engine/content/Resources.h"

#include "engine/content/GeneratedContent.h"

#include "engine/container/Installer.h"
#include "engine/content/InstallerRegistry.h"
#include "engine/content/ResourcePath.h"
#include "engine/content/backend/JsonDocument.h"
#include "engine/content/backend/JsonFieldReader.h"
#include "engine/content/backend/SceneBuilder.h"
#include "engine/io/backend/JsonText.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Engine
{
namespace
{
// Binary mode keeps the bytes as stored, with no newline translation. An empty file counts as read
// and gives an empty text.
bool ReadFile(const std::string& file, std::string& text)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return false;
    std::ostringstream buffer;
    buffer << stream.rdbuf();
    text = buffer.str();
    return true;
}
} // namespace

namespace
{
std::vector<Resources::LoaderSetup>& LoaderSetups()
{
    // A function-local static exists by its first use, so AddLoaderSetup can be called from static
    // initialisers in other files.
    static std::vector<Resources::LoaderSetup> setups;
    return setups;
}
} // namespace

bool Resources::AddLoaderSetup(LoaderSetup setup)
{
    LoaderSetups().push_back(setup);
    return true;
}

Resources::Resources(World& world, std::string root) : mWorld(world), mRoot(std::move(root))
{
    for (LoaderSetup setup : LoaderSetups())
        setup(*this);
}

Resources::~Resources()
{
    // Null when no template was ever loaded. The world is held by reference, so it must outlive
    // this object.
    if (GameObject* holder = mTemplateHolder.Get())
        mWorld.Destroy(*holder);
}

bool Resources::ToFilePath(std::string_view resource, std::string_view extension, std::string& file,
                           std::string& error) const
{
    if (!IsSafeResourcePath(resource))
    {
        error = "\"" + std::string(resource) + "\" is not a resource path below " + mRoot +
                ": it may not contain empty or \"..\" segments, a leading '/', '\\' or ':'";
        return false;
    }
    // With ".json", "Templates/Gem" gains the extension and "Templates/Gem.json" is kept as it is.
    // An empty extension matches every name, so nothing is added.
    const bool hasExtension = resource.size() >= extension.size() &&
                              resource.substr(resource.size() - extension.size()) == extension;
    // Art drawn at build time (an SVG source turned into its PNG) lives in the
    // build's asset folder; an authored file of the same name wins.
    file = GeneratedContentPath(mRoot, std::string(resource) + (hasExtension ? "" : std::string(extension)));
    return true;
}

std::shared_ptr<const std::string> Resources::Text(std::string_view resource, std::string_view extension,
                                                   std::string& error)
{
    std::string file;
    if (!ToFilePath(resource, extension, file, error))
        return nullptr;
    // The key is the resolved file, so a text asked for with and without its extension is stored
    // once.
    if (auto cached = mTexts.find(file); cached != mTexts.end())
        return cached->second;
    std::string text;
    if (!ReadFile(file, text))
    {
        error = "cannot read " + file;
        return nullptr;
    }
    auto shared = std::make_shared<const std::string>(std::move(text));
    mTexts[file] = shared;
    return shared;
}

std::shared_ptr<const JsonDocument> Resources::DocumentFile(const std::string& file, LoadErrors& errors)
{
    // Document() ends here too, so resource and file lookups share one cache as long as they spell
    // the path alike.
    if (auto cached = mDocuments.find(file); cached != mDocuments.end())
        return cached->second;
    std::string text;
    if (!ReadFile(file, text))
    {
        errors.push_back({file, "$", "cannot read the file"});
        return nullptr;
    }
    auto document = std::make_shared<JsonDocument>();
    document->file = file;
    if (std::string error; !ParseJsonText(text, document->root, error))
    {
        errors.push_back({file, "$", error});
        return nullptr;
    }
    mDocuments[file] = document;
    return document;
}

std::shared_ptr<const JsonDocument> Resources::Document(std::string_view resource, LoadErrors& errors)
{
    std::string file, error;
    if (!ToFilePath(resource, ".json", file, error))
    {
        errors.push_back({std::string(resource), "$", error});
        return nullptr;
    }
    return DocumentFile(file, errors);
}

std::string Resources::TemplateResourceOf(const GameObject& root) const
{
    for (const auto& [resource, original] : mTemplates)
        if (original.Get() == &root)
            return resource;
    return {};
}

Ref<GameObject> Resources::Template(std::string_view resource, LoadErrors& errors)
{
    const std::string key(resource);
    // An entry whose object has since been destroyed is not valid, and the template is built
    // afresh.
    if (auto cached = mTemplates.find(key); cached != mTemplates.end() && cached->second.IsValid())
        return cached->second;
    // If A uses B and B uses A, the list is [A, B] when A is asked for again; finding it here ends
    // what would be endless recursion.
    if (std::find(mTemplatesLoading.begin(), mTemplatesLoading.end(), key) != mTemplatesLoading.end())
    {
        errors.push_back({key, "$", "template \"" + key + "\" contains itself"});
        return {};
    }
    std::shared_ptr<const JsonDocument> document = Document(resource, errors);
    if (!document)
        return {};

    if (!mTemplateHolder.IsValid())
    {
        // Inactive, so nothing in a template ever wakes; kept across scene
        // loads like any other shared resource.
        GameObject& holder = mWorld.CreateObject("Templates");
        holder.SetActive(false);
        holder.SetSurvivesSceneLoads(true);
        holder.SetHiddenFromFinds(true);
        mTemplateHolder = holder.GetRef();
    }
    mTemplatesLoading.push_back(key);
    // The caller's list may already hold errors from other files, so growth during this build, not
    // emptiness, decides whether it failed.
    const std::size_t errorsBefore = errors.size();
    // A copy, because the build adds children to the holder; the cleanup below compares against
    // it.
    const std::vector<Transform*> before = mTemplateHolder->GetTransform().Children();
    SceneBuilder builder(mWorld, *this, errors);
    GameObject* root = builder.BuildTemplate(*document, &mTemplateHolder->GetTransform());
    // Popped on success and failure alike, or a later request for a failed template would be
    // mistaken for a cycle.
    mTemplatesLoading.pop_back();
    if (!root || errors.size() != errorsBefore)
    {
        // Refuse the broken template as a whole: whatever its build left in
        // the holder goes (the builder returns no root on errors), except
        // templates it used that loaded fine and stay cached.
        for (Transform* child : std::vector<Transform*>(mTemplateHolder->GetTransform().Children()))
        {
            if (std::find(before.begin(), before.end(), child) != before.end())
                continue;
            // Say the holder had A, and building B loaded C before failing: A is skipped as older,
            // C is found in mTemplates and kept, and what is left of B is destroyed.
            const bool cached =
                std::any_of(mTemplates.begin(), mTemplates.end(),
                            [child](const auto& entry) { return entry.second.Get() == &child->Owner(); });
            if (!cached)
                mWorld.Destroy(child->Owner());
        }
        return {};
    }
    // Stored only after a build without errors; assignment also replaces an entry whose object is
    // gone.
    mTemplates[key] = root->GetRef();
    return root->GetRef();
}

// The parsed document is shared, but each call creates its own installer, which the caller owns.
std::unique_ptr<Installer> Resources::InstallerAsset(std::string_view resource, LoadErrors& errors)
{
    std::shared_ptr<const JsonDocument> document = Document(resource, errors);
    if (!document)
        return nullptr;
    const nlohmann::json& root = document->root;
    // The order matters: root is const, and operator[] on a const JSON object must not be given a
    // missing key, so contains() comes first.
    if (!JsonKeyIs(root, "kind", "installer") || !root.contains("type") || !root["type"].is_string())
    {
        errors.push_back({document->file, "$",
                          "a setting asset is {\"kind\": \"installer\", \"type\": name, "
                          "\"fields\": {...}}"});
        return nullptr;
    }
    // An unknown key is reported but does not stop the load: errorsBefore is counted after this
    // loop, so only errors from the fields make the result null.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "kind" && it.key() != "type" && it.key() != "fields")
            errors.push_back({document->file, "$." + it.key(), "unknown key \"" + it.key() + "\""});
    const std::string type = root["type"].get<std::string>();
    const InstallerRegistry::Entry* entry = InstallerRegistry::Global().Find(type);
    if (!entry)
    {
        errors.push_back({document->file, "$.type", "unknown installer \"" + type + "\""});
        return nullptr;
    }
    std::unique_ptr<Installer> installer = entry->create();
    const std::size_t errorsBefore = errors.size();
    // Without "fields" the installer keeps the values its constructor gave it.
    if (root.contains("fields"))
    {
        JsonFieldReader reader(root["fields"], "$.fields", document->file, errors, this, nullptr);
        installer->Reflect(reader);
        reader.Finish();
    }
    return errors.size() == errorsBefore ? std::move(installer) : nullptr;
}

void Resources::RegisterLoader(TypeId type, Loader loader)
{
    // Registering a type again replaces its loader, but assets already cached stay as the old one
    // made them.
    mLoaders[type] = std::move(loader);
}

std::shared_ptr<void> Resources::LoadAsset(TypeId type, std::string_view path, std::string& error)
{
    // The type is part of the key, so one path loaded as two types gives two assets. The cache
    // holds untyped pointers, and this prefix keeps one type from being handed out as another.
    const std::string key = std::to_string(type.Hash()) + ":" + std::string(path);
    if (auto cached = mAssets.find(key); cached != mAssets.end())
        return cached->second;
    auto loader = mLoaders.find(type);
    if (loader == mLoaders.end())
    {
        error = "no loader is registered for this kind of asset";
        return nullptr;
    }
    std::shared_ptr<void> asset = loader->second(*this, path, error);
    // A null result is not stored, so the next request runs the loader again.
    if (asset)
        mAssets[key] = asset;
    return asset;
}

void Resources::ClearDocumentCache()
{
    // Callers that still hold a document or text keep it alive through their shared pointer; the
    // next request reads the disk again.
    mDocuments.clear();
    mTexts.clear();
}

} // namespace Engine
