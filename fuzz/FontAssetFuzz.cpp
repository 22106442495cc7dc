// Feeds arbitrary text to the font asset reader (the description only: the
// font lookup is fontconfig's).
#include "engine/log/Log.h"
#include "engine/ui/UiAssets.h"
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
    Engine::FontAssetDescription font;
    std::string error;
    const bool read = Engine::ReadFontAsset(text, "Fuzz.json", font, error);
    Fuzz::RequireMessage(read, error, "the font asset reader");
    return 0;
}
