#pragma once

#include <string>

namespace Engine
{

// Which build of the game is running: the linker's build id of the
// executable (GNU build-id note, hex), which changes with any change to the
// code. Files that are only valid for the build that wrote them (replays)
// carry it. Falls back to the compile time when the note is missing.
class BuildIdentity
{
public:
    static const std::string& Id();
};

} // namespace Engine
