// Feeds arbitrary bytes to the career save reader. Beyond "no crash, no
// hang, no unbounded allocation" (the sanitizers and libFuzzer's limits), it
// checks that whatever the reader accepts survives the writer unchanged.
#include "game/Career/CareerSave.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span bytes(reinterpret_cast<const std::byte*>(data), size);
    auto record = DefaultNamespace::ReadCareerSave(bytes);
    if (!record)
    {
        if (record.Error().empty())
        {
            std::fputs("refused without a message\n", stderr);
            std::abort();
        }
        return 0;
    }
    auto again = DefaultNamespace::ReadCareerSave(DefaultNamespace::WriteCareerSave(record.Value()));
    if (!again || !(again.Value() == record.Value()))
    {
        std::fprintf(stderr, "accepted record does not survive the writer: %s\n", again.Error().c_str());
        std::abort();
    }
    return 0;
}
