/*
 * Answers which platform was compiled in, whether this is a development host, and where persistent
 * files go. The host flag is process-wide and starts as true, so a shipped build has to clear it.
 */
#include "engine/host/Platform.h"

#include "engine/log/Log.h"

#include <cstdlib>
#include <filesystem>

namespace Engine
{
namespace
{
bool gDevelopmentHost = true;
}

EPlatform Platform::Current()
{
#if defined(__ANDROID__)
    return EPlatform::Android;
#else
    return EPlatform::Linux;
#endif
}

bool Platform::IsDevelopmentHost()
{
    return gDevelopmentHost;
}

void Platform::SetDevelopmentHost(bool development)
{
    gDevelopmentHost = development;
}

std::string Platform::PersistentDataPath()
{
    std::filesystem::path path;
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* overridden = std::getenv("VAULTLINE_DATA_DIR"); overridden && *overridden)
        path = overridden;
    else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        path = std::filesystem::path(xdg) / "vaultline";
    else if (const char* home = std::getenv("HOME"); home && *home)
        path = std::filesystem::path(home) / ".local" / "share" / "vaultline";
    else
        path = std::filesystem::temp_directory_path() / "vaultline";
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // A failure is only logged; the path is still returned, so callers meet the problem when they
    // open files there.
    if (error)
        Log::Forced(Log::ELevel::Error,
                    fmt::format("Cannot create the data folder {}: {}", path.string(), error.message()));
    return path.string();
}

} // namespace Engine
