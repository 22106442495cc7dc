// Feeds arbitrary text to the phrase table reader.
#include "engine/localization/PhraseTable.h"
#include "engine/log/Log.h"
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
    Engine::PhraseTable table;
    std::string error;
    const bool read = table.LoadText(text, "Fuzz.json", error);
    Fuzz::RequireMessage(read, error, "the phrase table reader");
    return 0;
}
