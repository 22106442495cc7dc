#pragma once

#include <string>
#include <string_view>

namespace Engine
{

// Content the build draws from sources (the interface atlas, the window
// icon) lies beside the authored files once the game is installed, and in the
// build folder in a checkout. Returns the first of `assetRoot/relative` and
// the build's generated folder that exists, else `assetRoot/relative`.
std::string GeneratedContentPath(const std::string& assetRoot, std::string_view relative);

} // namespace Engine
