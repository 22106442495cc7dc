/*
 * Tries the candidate folders in turn and answers the first that holds Project/Layers.json. When
 * none does it still answers "assets", so the caller notices missing content when it loads that
 * file.
 */
#include "app/AssetRoot.h"

#include <filesystem>
#include <system_error>

namespace
{

bool HoldsContent(const std::filesystem::path& root)
{
    std::error_code missing;
    // With an error code passed in, an unreadable path counts as no content instead of throwing.
    return std::filesystem::is_regular_file(root / "Project" / "Layers.json", missing);
}

} // namespace

std::string FindAssetRoot()
{
    std::error_code failed;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed)
    {
        // /opt/game/bin/vaultline leads to /opt/game/share/vaultline/assets.
        const std::filesystem::path installed =
            executable.parent_path().parent_path() / "share" / "vaultline" / "assets";
        if (HoldsContent(installed))
            return installed.lexically_normal().string();
    }
    if (HoldsContent("assets"))
        return "assets";
#ifdef VL_SOURCE_ASSETS_DIR
    if (HoldsContent(VL_SOURCE_ASSETS_DIR))
        return VL_SOURCE_ASSETS_DIR;
#endif
    return "assets";
}
