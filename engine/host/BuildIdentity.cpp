/*
 * Reads the GNU build-id note from the executable's loaded image and turns it into lower-case hex.
 * Id passes a string through dl_iterate_phdr to FindNote, which walks the notes of every PT_NOTE
 * segment and appends to it. If the string stays empty, the compile date and time stand in.
 */
#include "engine/host/BuildIdentity.h"

#include <elf.h>
#include <link.h>

#include <cstring>

namespace Engine
{
namespace
{
int FindNote(dl_phdr_info* info, std::size_t, void* out)
{
    // The first object listed is the executable itself.
    auto* id = static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE)
            continue;
        const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
        const char* end = at + header.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end)
        {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const char* name = at + sizeof note;
            // Name and descriptor are each padded to a multiple of 4: a length of 5 takes up 8
            // bytes, a length of 4 stays 4.
            const char* desc = name + ((note.n_namesz + 3) & ~3u);
            const char* next = desc + ((note.n_descsz + 3) & ~3u);
            if (next > end)
                break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0)
            {
                static const char digits[] = "0123456789abcdef";
                for (std::size_t k = 0; k < note.n_descsz; ++k)
                {
                    const auto byte = static_cast<unsigned char>(desc[k]);
                    *id += digits[byte >> 4];
                    *id += digits[byte & 15];
                }
                return 1;
            }
            at = next;
        }
    }
    // Non-zero even without a match: it ends the iteration, so a shared library's id is not taken
    // for the executable's.
    return 1;
}
} // namespace

const std::string& BuildIdentity::Id()
{
    static const std::string id = []
    {
        std::string found;
        dl_iterate_phdr(FindNote, &found);
        return found.empty() ? std::string("compiled-") + __DATE__ + "-" + __TIME__ : found;
    }();
    return id;
}

} // namespace Engine
