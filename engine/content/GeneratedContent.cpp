/*
 * Settles where a content file lives by looking on disk, the authored place first.
 */
#include "engine/content/GeneratedContent.h"

#include <filesystem>
#include <system_error>

namespace Engine
{

std::string GeneratedContentPath(const std::string& assetRoot, std::string_view relative)
{
    std::string authored = assetRoot + "/" + std::string(relative);
    // With an error code, exists() answers false on a failed lookup instead of throwing, so the
    // next candidate is tried.
    std::error_code missing;
    if (std::filesystem::exists(authored, missing))
        return authored;
#ifdef VL_GENERATED_ASSETS_DIR
    std::string generated = std::string(VL_GENERATED_ASSETS_DIR) + "/" + std::string(relative);
    if (std::filesystem::exists(generated, missing))
        return generated;
#endif
    return authored;
}

} // namespace Engine
