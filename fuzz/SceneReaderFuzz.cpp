// Feeds arbitrary text to the scene and template reader, the way a scene
// load builds it (under an inactive holder), then tears the result down.
#include "engine/io/backend/JsonText.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/scenes/Resources.h"
#include "engine/scenes/backend/JsonDocument.h"
#include "engine/scenes/backend/SceneBuilder.h"
#include "fuzz/FuzzMessage.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

// Refusals are logged; millions of them would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::JsonDocument document;
    document.file = "Fuzz.json";
    std::string error;
    if (!Engine::ParseJsonText(text, document.root, error))
    {
        Fuzz::RequireMessage(false, error, "the JSON parser");
        return 0;
    }
    Engine::World world;
    // Instances and assets resolve below an empty folder: nothing is found.
    static const std::string cRoot =
        (std::filesystem::temp_directory_path() / "vaultline-fuzz-empty").string();
    Engine::Resources resources(world, cRoot);
    Engine::LoadErrors errors;
    Engine::GameObject& holder = world.CreateObject("Fuzz holder");
    holder.SetActive(false);
    Engine::SceneBuilder builder(world, resources, errors);
    bool built = false;
    if (Engine::JsonKeyIs(document.root, "kind", "template"))
        built = builder.BuildTemplate(document, &holder.GetTransform()) != nullptr;
    else
    {
        Engine::SceneDescription description;
        built = builder.BuildScene(document, &holder.GetTransform(), description);
    }
    if (!built && errors.empty())
    {
        Fuzz::RequireMessage(false, "", "the scene reader");
    }
    world.Destroy(holder);
    world.FlushDestroyed();
    return 0;
}
