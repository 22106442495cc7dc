// vl_sfx: renders the game's sounds from their parameter files.
//
//   vl_sfx render <sounds-dir> <out-dir> [name...]   write <out-dir>/<name>.wav
//   vl_sfx check  <sounds-dir> <out-dir>             exit 1 if any file differs
#include "SfxRender.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace
{
// A file that cannot be opened gives an empty vector, so `check` reports a missing WAV as
// differing instead of failing.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns 2, which keeps a wrong command line apart from the 1 used for errors and differences.
int Usage()
{
    std::fprintf(stderr, "usage: vl_sfx render|check <sounds-dir> <out-dir> [name...]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    const std::string command = argv[1];
    const std::filesystem::path sounds = argv[2];
    const std::filesystem::path out = argv[3];
    // The argument count was checked above, so this range is valid; with no names given the set is
    // empty, which selects every sound.
    const std::set<std::string> only(argv + 4, argv + argc);
    if (command != "render" && command != "check")
        return Usage();
    int differing = 0;
    try
    {
        for (const auto& file : Sfx::ListSoundFiles(sounds))
        {
            const std::string name = file.stem().string();
            if (!only.empty() && !only.count(name))
                continue;
            const std::vector<std::uint8_t> wav = Sfx::RenderFileToWav(file);
            const std::filesystem::path target = out / (name + ".wav");
            if (command == "check")
            {
                // Compares whole files byte for byte, header included, and goes on after a
                // difference so that one run lists them all.
                const bool same = ReadAll(target) == wav;
                std::printf("%s %s\n", same ? "same" : "DIFFERS", target.string().c_str());
                differing += same ? 0 : 1;
                continue;
            }
            std::filesystem::create_directories(out);
            std::ofstream(target, std::ios::binary)
                .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
            std::printf("wrote %s (%zu bytes)\n", target.string().c_str(), wav.size());
        }
    }
    catch (const std::exception& error)
    {
        // The first exception ends the run; files already written stay in place.
        std::fprintf(stderr, "vl_sfx: %s\n", error.what());
        return 1;
    }
    // Rendering never raises the count, so only `check` can return 1 here.
    return differing == 0 ? 0 : 1;
}
