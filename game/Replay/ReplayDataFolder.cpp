/*
 * Gives a replay its own data folder by writing the recorded saves into a new temporary directory
 * and pointing an environment variable at it, then undoes both on destruction. The constructor
 * changes the environment only after the saves are written, and sets mPath last, so an empty mPath
 * tells the destructor there is nothing to undo. The variable belongs to the whole process, so
 * overlapping objects must be destroyed in reverse order of creation. Capture is the other half:
 * it reads the saves that a recording carries.
 */
#include "game/Replay/ReplayDataFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace DefaultNamespace
{
namespace
{
// Keep in step with ReplayFile::IsSavedFileName: a name listed only here would be captured, but
// the constructor would skip it and Parse would refuse it.
const char* const cSaves[] = {"prefs.json", "CareerData.ZKT"};
// A save bigger than this is not one the game wrote.
constexpr std::uintmax_t cMaxSaveBytes = 4u << 20;
} // namespace

ReplayDataFolder::ReplayDataFolder(const ReplayFile& file, std::string& error)
{
    std::error_code failed;
    const std::filesystem::path base = std::filesystem::temp_directory_path(failed);
    if (failed)
    {
        error = "no temporary folder: " + failed.message();
        return;
    }
    // A name nobody else holds: made with create_directory, which fails
    // when it exists, so another process cannot have placed it for us.
    std::random_device entropy;
    std::filesystem::path path;
    for (int attempt = 0; attempt < 16 && path.empty(); ++attempt)
    {
        std::filesystem::path candidate =
            base / ("vaultline-replay-" + std::to_string(::getpid()) + "-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(candidate, failed))
            path = candidate;
    }
    if (path.empty())
    {
        error = "could not make a folder for the replay's saves";
        return;
    }
    for (const ReplayFile::SavedFile& saved : file.files)
    {
        // A save recorded as missing is not created, not even as an empty file.
        if (!saved.bytes || !ReplayFile::IsSavedFileName(saved.name))
            continue;
        std::ofstream out(path / saved.name, std::ios::binary);
        out.write(saved.bytes->data(), static_cast<std::streamsize>(saved.bytes->size()));
        if (!out)
        {
            error = "could not write the replay's " + saved.name;
            std::filesystem::remove_all(path, failed);
            return;
        }
    }
    // Stays unset when the variable did not exist, so the destructor can tell "remove it" from
    // "put the old value back".
    if (const char* previous = std::getenv("VAULTLINE_DATA_DIR"))
        mPrevious = previous;
    ::setenv("VAULTLINE_DATA_DIR", path.c_str(), 1);
    mPath = path;
}

ReplayDataFolder::~ReplayDataFolder()
{
    if (mPath.empty())
        return;
    if (mPrevious)
        ::setenv("VAULTLINE_DATA_DIR", mPrevious->c_str(), 1);
    else
        ::unsetenv("VAULTLINE_DATA_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::vector<ReplayFile::SavedFile> ReplayDataFolder::Capture(const std::filesystem::path& folder)
{
    std::vector<ReplayFile::SavedFile> files;
    for (const char* name : cSaves)
    {
        ReplayFile::SavedFile saved;
        saved.name = name;
        std::error_code failed;
        const std::filesystem::path path = folder / name;
        // A save that is missing, not a regular file or over 4 MiB keeps its name with no bytes.
        if (std::filesystem::is_regular_file(path, failed) &&
            std::filesystem::file_size(path, failed) <= cMaxSaveBytes && !failed)
        {
            std::ifstream in(path, std::ios::binary);
            saved.bytes = std::string(std::istreambuf_iterator<char>(in), {});
        }
        files.push_back(std::move(saved));
    }
    return files;
}

} // namespace DefaultNamespace
