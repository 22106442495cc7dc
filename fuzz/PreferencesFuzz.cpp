// Feeds arbitrary bytes to the preferences reader as the file it opens.
// Whatever it keeps must survive a save and a reopen unchanged.
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// Refusals are logged; millions of them would only slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    // Every input is saved twice with its flushes: memory-backed when the
    // machine has it, so the fuzzer is not bound by the disk.
    static const fs::path cFolder =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("vaultline-fuzz-prefs-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(cFolder, ignored);
    fs::create_directories(cFolder);
    const fs::path file = cFolder / "prefs.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::string before;
    {
        Engine::Preferences prefs(file);
        // A probe key makes the store dirty, so the save writes what was read.
        prefs.SetString("fuzz probe", "x");
        if (!prefs.Save())
        {
            std::fputs("saving after a read failed\n", stderr);
            std::abort();
        }
        std::ifstream in(file, std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), {});
    }
    {
        Engine::Preferences again(file);
        again.SetString("fuzz probe", "y");
        again.SetString("fuzz probe", "x");
        if (!again.Save())
            std::abort();
        std::ifstream in(file, std::ios::binary);
        const std::string after(std::istreambuf_iterator<char>(in), {});
        if (after != before)
        {
            std::fputs("a saved store does not survive a reopen unchanged\n", stderr);
            std::abort();
        }
    }
    return 0;
}
