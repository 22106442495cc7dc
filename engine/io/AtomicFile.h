#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Engine
{

// Empty message on success. [[nodiscard]]: a save that silently failed is
// lost player data.
struct [[nodiscard]] AtomicWriteResult
{
    std::string mError;

    bool IsOk() const { return mError.empty(); }
    explicit operator bool() const { return IsOk(); }
};

// The points a write passes, in order. A crash between any two must leave
// the old content or the new.
enum class EAtomicWriteStep
{
    TemporaryCreated,
    HalfWritten,
    Flushed,
    Renamed,
    FolderFlushed,
};

// Whole-file replacement that survives a crash or power loss at any moment:
// afterwards the file holds either its old content or the new, never a
// truncated mix. The bytes go to a temporary file in the same folder, which
// is flushed to disk, renamed over the target and the folder flushed too.
class AtomicFile
{
public:
    // Replaces (or creates) `path`. The folder must exist. An existing file's
    // permissions are kept, with read and write for its owner added; a new
    // file gets rw-r--r--. On failure the old
    // file is untouched and no temporary file is left behind.
    static AtomicWriteResult Write(const std::filesystem::path& path, std::span<const std::byte> bytes);
    static AtomicWriteResult Write(const std::filesystem::path& path, std::string_view text);

    // Removes temporary files a write killed half-way left beside `path`;
    // they are never the real content. Call only while no write to `path`
    // is in flight (one game process per install).
    static void RemoveLeftovers(const std::filesystem::path& path);

    // Called at every step of every write in this process (null: none).
    // Crash tests stop a writer at an exact step and kill it there, instead
    // of hoping a timed kill lands inside a write.
    using StepObserver = void (*)(EAtomicWriteStep step);
    static void SetStepObserver(StepObserver observer);
};

} // namespace Engine
