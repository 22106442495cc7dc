#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine::Detail
{

// Replaces `file` with `contents` so that, whatever happens during the call
// (crash, kill, power loss), the file afterwards holds either its old or its
// new content in full: write a temporary file in the same folder, fsync it,
// rename it over the target, fsync the folder. Creates the folder if needed.
// On failure returns false with a reason in `error` and leaves the target
// untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error);

// The prefix of the temporary files WriteFileAtomically leaves behind when
// it is killed half-way ("<name>.tmp."); they are never the real content.
std::string TemporaryPrefix(const std::filesystem::path& file);

} // namespace Engine::Detail
