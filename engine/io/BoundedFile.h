#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace Engine
{

// How a whole-file read of a saved file ended.
enum class EBoundedRead
{
    Read,       // the bytes are in `out`
    Missing,    // nothing at the path
    Refused,    // not a regular file (pipe, device, folder) or larger than allowed
    Unreadable, // a regular file we may not or cannot read (permissions, I/O)
};

struct BoundedReadResult
{
    EBoundedRead mOutcome = EBoundedRead::Missing;
    std::string mError; // why, for anything but Read and Missing
};

// Reads a file the player's machine keeps for us (preferences, career data):
// only a regular file of at most `maxBytes` is read. The open never blocks
// (a pipe left at the path would otherwise stall start-up forever) and the
// read stops at the bound (a link to /dev/zero would otherwise exhaust
// memory). POSIX only.
class BoundedFile
{
public:
    static BoundedReadResult Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out);
};

} // namespace Engine
