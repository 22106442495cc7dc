#include "engine/render/RenderAssets.h"

#include "engine/content/AssetValidator.h"
#include "engine/content/Resources.h"
#include "engine/core/TypeId.h"
#include "engine/log/Log.h"
#include "engine/render/GltfFile.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshFile.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <fstream>

namespace Engine
{
namespace
{
constexpr std::string_view cImageExtensions[] = {".png", ".jpg", ".jpeg", ".tga", ".bmp"};

// Case-sensitive. The size test comes first because the subtraction would wrap around for a text
// shorter than `end`.
bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Two errors come out as "path: message; path: message", one line for the log or for the single
// error string.
std::string Joined(const LoadErrors& errors)
{
    std::string text;
    for (const LoadError& error : errors)
        text += (text.empty() ? "" : "; ") + error.path + ": " + error.message;
    return text;
}

// A broken asset: an error for validation, its fallback (and a logged
// reason) for the running game.
std::shared_ptr<void> Broken(Resources& resources, std::shared_ptr<void> fallback, const std::string& file,
                             std::string message, std::string& error)
{
    // `error` is written only in strict mode; otherwise the caller gets the fallback and sees a
    // load that succeeded.
    if (resources.StrictAssets())
    {
        error = std::move(message);
        return nullptr;
    }
    Log::ErrorFrom("Resources", "{}: {} (drawn in magenta)", file, message);
    return fallback;
}

std::shared_ptr<void> LoadTexture(Resources& resources, std::string_view path, std::string& error)
{
    // A path without a known extension means a .png: "Textures/Grid" looks for Grid.png, while
    // "Textures/Sky.jpg" keeps .jpg.
    std::string_view extension = ".png";
    for (std::string_view known : cImageExtensions)
        if (EndsWith(path, known))
            extension = known;
    std::string file;
    if (!resources.ToFilePath(path, extension, file, error))
        return nullptr;
    // The error_code overload returns false instead of throwing. A missing file is an error in
    // both modes, unlike an unreadable image, which may get the fallback.
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing))
    {
        error = "cannot read " + file;
        return nullptr;
    }
    Image image = Image::LoadFile(file);
    if (image.IsEmpty())
        return Broken(resources, Texture::Missing(), file, "not an image that can be read", error);
    return std::make_shared<Texture>(std::string(path), std::move(image));
}

std::shared_ptr<void> LoadMaterial(Resources& resources, std::string_view path, std::string& error)
{
    std::shared_ptr<const std::string> text = resources.Text(path, ".json", error);
    if (!text)
        return nullptr;
    std::string file;
    // Text has already succeeded with the same path and extension, so the result is not checked;
    // only the file name is wanted here.
    resources.ToFilePath(path, ".json", file, error);
    LoadErrors errors;
    // The cast back from void is valid because LoadTexture, registered under this type id, returns
    // nothing but Texture objects.
    const auto textures = [&resources](const std::string& texture, std::string& why) -> TexturePtr
    { return std::static_pointer_cast<Texture>(resources.LoadAsset(TypeId::Of<Texture>(), texture, why)); };
    MaterialPtr material = MaterialFile::Read(*text, file, textures, errors);
    if (!material)
        return Broken(resources, MaterialFile::Missing(), file, Joined(errors), error);
    material->SetName(std::string(path));
    return material;
}

std::shared_ptr<void> LoadGltf(Resources& resources, std::string_view path, std::string& error)
{
    const std::string_view extension = EndsWith(path, ".glb") ? ".glb" : ".gltf";
    std::string file;
    if (!resources.ToFilePath(path, extension, file, error))
        return nullptr;
    const GltfLimits limits;
    std::error_code failure;
    if (!std::filesystem::is_regular_file(file, failure))
    {
        error = "cannot read " + file;
        return nullptr;
    }
    // The size is checked before the buffer is allocated, so an oversized file never takes up
    // memory. `failure` is tested first, since the size means nothing after an error.
    const auto size = std::filesystem::file_size(file, failure);
    if (failure || size > limits.maxFileBytes)
        return Broken(resources, MeshFile::Missing(), file,
                      failure ? failure.message()
                              : "larger than " + std::to_string(limits.maxFileBytes) + " bytes",
                      error);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream stream(file, std::ios::binary);
    // A stream that did not open fails here too, as does a file that became shorter since its size
    // was read.
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return Broken(resources, MeshFile::Missing(), file, "cannot read the file", error);
    std::string why;
    // The folder goes along because glTF files name their external buffers and images relative to
    // themselves.
    MeshPtr mesh =
        GltfFile::Read(bytes, file, std::filesystem::path(file).parent_path().generic_string(), why, limits);
    if (!mesh)
        return Broken(resources, MeshFile::Missing(), file, why, error);
    mesh->SetName(std::string(path));
    return mesh;
}

std::shared_ptr<void> LoadMesh(Resources& resources, std::string_view path, std::string& error)
{
    // Order matters: built-in shapes need no file and are returned before any lookup, then the
    // glTF extensions are tried, and whatever is left is read as JSON.
    if (MeshPtr primitive = MeshFile::Primitive(path))
        return primitive;
    if (EndsWith(path, ".gltf") || EndsWith(path, ".glb"))
        return LoadGltf(resources, path, error);
    std::shared_ptr<const std::string> text = resources.Text(path, ".json", error);
    if (!text)
        return nullptr;
    std::string file;
    resources.ToFilePath(path, ".json", file, error);
    LoadErrors errors;
    MeshPtr mesh = MeshFile::Read(*text, file, errors);
    if (!mesh)
        return Broken(resources, MeshFile::Missing(), file, Joined(errors), error);
    mesh->SetName(std::string(path));
    return mesh;
}

// --validate reads every material, mesh and glTF file as the game does, so
// a file nothing names yet is still checked.
void CheckAsset(Resources& resources, TypeId type, const std::string& resource, const std::string& file,
                LoadErrors& errors)
{
    std::string error;
    // Only a null result is reported, so a broken file shows up here just when the resources are
    // strict; otherwise Broken hands back a fallback.
    if (!resources.LoadAsset(type, resource, error))
        errors.push_back({file, "$", error});
}

// The value is unused; initialising it runs the registrations.
const bool cRenderAssetsRegistered = []
{
    Resources::AddLoaderSetup(&RegisterRenderAssets);
    AssetValidator::RegisterKind(
        "material", [](Resources& resources, const std::string& resource, LoadErrors& errors)
        { CheckAsset(resources, TypeId::Of<Material>(), resource, resource + ".json", errors); });
    AssetValidator::RegisterKind(
        "mesh", [](Resources& resources, const std::string& resource, LoadErrors& errors)
        { CheckAsset(resources, TypeId::Of<Mesh>(), resource, resource + ".json", errors); });
    // These resources keep their extension, so the name is also the file, while the JSON kinds
    // above add ".json" for the message.
    for (const char* extension : {".gltf", ".glb"})
        AssetValidator::RegisterFileType(
            extension, [](Resources& resources, const std::string& resource, LoadErrors& errors)
            { CheckAsset(resources, TypeId::Of<Mesh>(), resource, resource, errors); });
    return true;
}();
} // namespace

// Loaders return untyped pointers, so each type id must be paired with the loader that makes
// exactly that type.
void RegisterRenderAssets(Resources& resources)
{
    resources.RegisterLoader(TypeId::Of<Texture>(), &LoadTexture);
    resources.RegisterLoader(TypeId::Of<Material>(), &LoadMaterial);
    resources.RegisterLoader(TypeId::Of<Mesh>(), &LoadMesh);
}

} // namespace Engine
