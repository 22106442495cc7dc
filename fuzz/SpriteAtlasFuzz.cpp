// Feeds arbitrary text to the sprite atlas reader, its texture a 256 x 256
// stand-in.
#include "engine/log/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiTexture.h"
#include "fuzz/FuzzMessage.h"

#include <cstddef>
#include <cstdint>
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
    static const Engine::UiTexturePtr cTexture =
        std::make_shared<Engine::UiTexture>("Atlas.png", 256, 256, std::vector<std::uint8_t>(256 * 256 * 4));
    std::string error;
    auto atlas = Engine::SpriteAtlas::Parse(
        text, "Fuzz.json", [](const std::string&, std::string&) { return cTexture; }, error);
    Fuzz::RequireMessage(atlas != nullptr, error, "the sprite atlas reader");
    return 0;
}
