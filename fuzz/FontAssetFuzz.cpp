// Feeds arbitrary text to the font asset reader (the description only: the
// font lookup is fontconfig's).
#include "engine/ui/UiAssets.h"
#include "fuzz/FuzzMessage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::FontAssetDescription font;
    std::string error;
    const bool read = Engine::ReadFontAsset(text, "Fuzz.json", font, error);
    Fuzz::RequireMessage(read, error, "the font asset reader");
    return 0;
}
