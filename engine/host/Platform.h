#pragma once

#include <string>

namespace Engine
{

enum class EPlatform
{
    Linux,
    Android,
};

// Facts about where the game runs.
class Platform
{
public:
    static EPlatform Current();
    // Development hosts (debug tools, level override) versus shipped builds.
    static bool IsDevelopmentHost();
    static void SetDevelopmentHost(bool development);
    // Where the game keeps files of its own (preferences, save files):
    // $VAULTLINE_DATA_DIR, else $XDG_DATA_HOME/vaultline, else
    // ~/.local/share/vaultline. Created on first use.
    static std::string PersistentDataPath();
};

} // namespace Engine
