/*
 * Replaces a file's content by way of a temporary file in the target's folder, which is written,
 * synced, closed and only then renamed over the target. A failed step skips the later ones, apart
 * from closing the descriptor and removing the temporary file. The folder is synced last, once the
 * rename has gone through.
 */
#include "engine/prefs/detail/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::Detail
{
namespace
{

// Call it straight after the failing call: it reads errno, which a later close or unlink may
// overwrite.
std::string Reason(std::string_view what, const std::filesystem::path& path)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view contents)
{
    // A single write may take fewer bytes than asked: if 4096 of 10000 go through, the view
    // shrinks to the remaining 5904 and the loop continues from there.
    while (!contents.empty())
    {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0)
        {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder, std::string& error)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        error = Reason("cannot open folder", folder);
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced)
        error = Reason("cannot sync folder", folder);
    ::close(fd);
    return synced;
}

} // namespace

std::string TemporaryPrefix(const std::filesystem::path& file)
{
    return file.filename().string() + ".tmp.";
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string& error)
{
    // A bare name such as "prefs.json" has an empty parent path, so the current folder stands in
    // for it.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code)
    {
        error = "cannot create folder " + folder.string() + ": " + code.message();
        return false;
    }

    std::string pattern = (folder / (TemporaryPrefix(file) + "XXXXXX")).string();
    // mkostemp overwrites the six X characters with the name it picked, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
    {
        error = Reason("cannot create a temporary file in", folder);
        return false;
    }
    const std::filesystem::path temporary(name.data());

    bool ok = WriteAll(fd, contents);
    if (!ok)
        error = Reason("cannot write", temporary);
    // The data must be on the disk before the rename makes it the real file,
    // or a power loss could leave the new name pointing at empty blocks.
    if (ok && ::fsync(fd) != 0)
    {
        error = Reason("cannot sync", temporary);
        ok = false;
    }
    // Closes after a failed write or sync too, so the descriptor does not leak; testing ok second
    // keeps the first error as the reported one.
    if (::close(fd) != 0 && ok)
    {
        error = Reason("cannot close", temporary);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0)
    {
        error = Reason("cannot rename the temporary file over", file);
        ok = false;
    }
    if (!ok)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself durable.
    return SyncFolder(folder, error);
}

} // namespace Engine::Detail
