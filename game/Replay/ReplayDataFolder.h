#pragma once

#include "game/Replay/ReplayFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace DefaultNamespace
{

// The data folder a replay runs in: a fresh temporary folder holding the
// recorded saves, made the game's data folder ($VAULTLINE_DATA_DIR) for
// the lifetime of this object. The player's own saves are never read or
// written by a replay; the folder is removed afterwards.
class ReplayDataFolder
{
public:
    // Empty Path() and `error` when the folder could not be made.
    ReplayDataFolder(const ReplayFile& file, std::string& error);
    ~ReplayDataFolder();
    ReplayDataFolder(const ReplayDataFolder&) = delete;
    ReplayDataFolder& operator=(const ReplayDataFolder&) = delete;

    const std::filesystem::path& Path() const { return mPath; }

    // The saves of `folder` a replay carries, as they are now (a missing
    // one is recorded as missing).
    static std::vector<ReplayFile::SavedFile> Capture(const std::filesystem::path& folder);

private:
    std::filesystem::path mPath;
    std::optional<std::string> mPrevious;
};

} // namespace DefaultNamespace
