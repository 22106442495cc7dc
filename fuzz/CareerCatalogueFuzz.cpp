// Feeds arbitrary text to both career catalogue readers (goals and
// characters).
#include "fuzz/FuzzMessage.h"
#include "game/Career/CareerXmlReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view borrows the fuzzer's buffer, which has no terminating NUL, so the readers must go
    // by its length.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<DefaultNamespace::CareerData> goals;
    Fuzz::RequireMessage(DefaultNamespace::CareerXmlReader::ReadCareer(text, goals, error), error,
                         "the career catalogue reader");
    // A message left by the first reader would hide a silent refusal by the second, since
    // RequireMessage only looks for an empty error.
    error.clear();
    std::vector<DefaultNamespace::GameItem> characters;
    Fuzz::RequireMessage(DefaultNamespace::CareerXmlReader::ReadCharacters(text, characters, error), error,
                         "the character catalogue reader");
    return 0;
}
