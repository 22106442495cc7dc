// Feeds arbitrary text to the material file reader: no crash, and a
// refusal always names where and why.
#include "engine/render/MaterialFile.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Engine::LoadErrors errors;
    // Textures named "ok..." exist; others do not.
    const auto textures = [](const std::string& path, std::string& error) -> Engine::TexturePtr
    {
        if (path.rfind("ok", 0) == 0)
            return Engine::Texture::White();
        error = "no such texture";
        return nullptr;
    };
    const Engine::MaterialPtr material = Engine::MaterialFile::Read(text, "fuzz.json", textures, errors);
    if (!material && (errors.empty() || errors.front().message.empty() || errors.front().path.empty()))
    {
        std::fputs("refused without a message\n", stderr);
        std::abort();
    }
    return 0;
}
