#pragma once

#include <string_view>

namespace Engine
{

// Whether a resource name ("Audio/hit", "Templates/Gem") stays below the
// assets folder: relative, '/'-separated, no empty or ".." segment, no
// backslash, drive colon or NUL ("." segments are harmless). Names are authored data, but they still may
// not reach outside the game's own files.
bool IsSafeResourcePath(std::string_view path);

} // namespace Engine
