#pragma once

#include "engine/content/LoadError.h"
#include "engine/core/TypeId.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{

class GameObject;
class Installer;
class JsonDocument;
class World;

// Authored content by resource path below the assets folder ("Templates/Gem"
// is assets/Templates/Gem.json). Parsed files, text assets, templates and
// typed assets are loaded once and shared. Paths are authored data, but they
// still may not leave the assets folder: absolute paths and ".." are refused.
class Resources
{
public:
    explicit Resources(World& world, std::string root = "assets");
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::string& Root() const { return mRoot; }
    World& GetWorld() const { return mWorld; }

    bool ToFilePath(std::string_view resource, std::string_view extension, std::string& file,
                    std::string& error) const;

    // A text asset (the XML catalogues...), cached; null with `error` set
    // when missing.
    std::shared_ptr<const std::string> Text(std::string_view resource, std::string_view extension,
                                            std::string& error);
    // A parsed JSON file, cached by resource path or by file path.
    std::shared_ptr<const JsonDocument> Document(std::string_view resource, LoadErrors& errors);
    std::shared_ptr<const JsonDocument> DocumentFile(const std::string& file, LoadErrors& errors);

    // A template's root object: loaded once into an inactive holder that
    // survives scene loads, ready to instantiate. Empty (with errors) when
    // the file is missing or broken.
    Ref<GameObject> Template(std::string_view resource, LoadErrors& errors);
    // The resource path a loaded template's root came from; empty for any
    // other object (a scene object, a copy).
    std::string TemplateResourceOf(const GameObject& root) const;

    // A new installer made from a setting asset: its type by name, its
    // record filled from the file's fields.
    std::unique_ptr<Installer> InstallerAsset(std::string_view resource, LoadErrors& errors);

    // Typed assets (materials, clips...) through loaders their facilities
    // register.
    using Loader =
        std::function<std::shared_ptr<void>(Resources& resources, std::string_view path, std::string& error)>;
    void RegisterLoader(TypeId type, Loader loader);
    // Facilities register their loaders for every Resources made from then
    // on (the game's, the validator's, a test's), from a static initialiser:
    //   static const bool gRegistered = Resources::AddLoaderSetup(&RegisterClipLoaders);
    using LoaderSetup = void (*)(Resources& resources);
    static bool AddLoaderSetup(LoaderSetup setup);
    std::shared_ptr<void> LoadAsset(TypeId type, std::string_view path, std::string& error);

    // A running game draws an asset that exists but cannot be read in its
    // fallback (magenta) and logs why, so one bad file does not take its
    // scene down; validation wants every such file reported instead.
    // Loaders read this to choose.
    void SetStrictAssets(bool strict) { mStrictAssets = strict; }
    bool StrictAssets() const { return mStrictAssets; }

    // Drops parsed files and text (templates and assets stay).
    void ClearDocumentCache();

private:
    World& mWorld;
    std::string mRoot;
    std::unordered_map<std::string, std::shared_ptr<const JsonDocument>> mDocuments;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> mTexts;
    std::unordered_map<std::string, Ref<GameObject>> mTemplates;
    std::vector<std::string> mTemplatesLoading;
    std::unordered_map<TypeId, Loader> mLoaders;
    std::unordered_map<std::string, std::shared_ptr<void>> mAssets;
    Ref<GameObject> mTemplateHolder;
    bool mStrictAssets = false;
};

} // namespace Engine
