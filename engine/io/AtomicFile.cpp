/*
 * Writes new content to a temporary sibling, flushes it, renames it over the target and then
 * flushes the folder. Each completed stage is reported to one process-wide observer. Until the
 * rename succeeds, a failure closes and unlinks the temporary and returns a message built from
 * errno. RemoveLeftovers finds temporaries by the same name prefix that Write gives them, so the
 * two patterns must change together.
 */
#include "engine/io/AtomicFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{
namespace
{

AtomicFile::StepObserver gStepObserver = nullptr;

void Passed(EAtomicWriteStep step)
{
    if (gStepObserver)
        gStepObserver(step);
}

// Call right after the failing call, before anything else can overwrite errno.
std::string Reason()
{
    return std::strerror(errno);
}

bool WriteAll(int fd, std::span<const std::byte> bytes)
{
    // One write may accept fewer bytes than asked, so the loop resumes at the first unwritten
    // byte; a call interrupted by a signal is simply repeated. An empty span succeeds without a
    // write.
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

AtomicWriteResult AtomicFile::Write(const std::filesystem::path& path, std::span<const std::byte> bytes)
{
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // Hidden, and in the same folder so the rename cannot cross file systems.
    std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return {fmt::format("cannot create a temporary file in '{}': {}", folder.string(), Reason())};
    const std::string temporary(name.data());
    Passed(EAtomicWriteStep::TemporaryCreated);

    // Callers format the message, errno text included, before this runs, so close and unlink
    // cannot change the reason reported.
    auto abandon = [&](std::string message)
    {
        ::close(fd);
        ::unlink(temporary.c_str());
        return AtomicWriteResult{std::move(message)};
    };

    struct stat existing
    {
    };
    // The owner can always read and write back what we saved: keeping a
    // mode such as 0000 (a file once written by another user) would make
    // every later start lose it.
    const mode_t mode =
        ::stat(path.c_str(), &existing) == 0 ? ((existing.st_mode & 07777) | S_IRUSR | S_IWUSR) : 0644;
    // mkostemp creates the file readable and writable by its owner only, so the mode has to be set
    // explicitly. An existing 0444 becomes 0644.
    if (::fchmod(fd, mode) != 0)
        return abandon(fmt::format("cannot set the permissions of '{}': {}", temporary, Reason()));
    // Split in two so the observer gets a point where the temporary is incomplete: 5 bytes go out
    // as 2 and then 3.
    const std::size_t half = bytes.size() / 2;
    if (!WriteAll(fd, bytes.first(half)))
        return abandon(fmt::format("cannot write '{}': {}", temporary, Reason()));
    Passed(EAtomicWriteStep::HalfWritten);
    if (!WriteAll(fd, bytes.subspan(half)))
        return abandon(fmt::format("cannot write '{}': {}", temporary, Reason()));
    // Must come before the rename; otherwise a power loss could leave the new name on disk
    // pointing at data that never arrived.
    if (::fsync(fd) != 0)
        return abandon(fmt::format("cannot flush '{}' to disk: {}", temporary, Reason()));
    Passed(EAtomicWriteStep::Flushed);
    // A failed close does not go through abandon, which would close the same descriptor a second
    // time.
    if (::close(fd) != 0)
    {
        const std::string reason = Reason();
        ::unlink(temporary.c_str());
        return {fmt::format("cannot close '{}': {}", temporary, reason)};
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        const std::string reason = Reason();
        ::unlink(temporary.c_str());
        return {fmt::format("cannot replace '{}': {}", path.string(), reason)};
    }
    Passed(EAtomicWriteStep::Renamed);

    // The rename itself is only durable once the folder's entry is on disk.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return {fmt::format("'{}' was replaced, but its folder cannot be opened to flush it: {}",
                            path.string(), Reason())};
    // Some file systems cannot flush a folder (EINVAL); the rename stands.
    const bool flushed = ::fsync(folderFd) == 0 || errno == EINVAL;
    // Taken before the folder is closed, because close may overwrite errno.
    const std::string reason = flushed ? std::string() : Reason();
    ::close(folderFd);
    if (!flushed)
        return {fmt::format("'{}' was replaced, but its folder could not be flushed to disk: {}",
                            path.string(), reason)};
    Passed(EAtomicWriteStep::FolderFlushed);
    return {};
}

void AtomicFile::SetStepObserver(StepObserver observer)
{
    gStepObserver = observer;
}

AtomicWriteResult AtomicFile::Write(const std::filesystem::path& path, std::string_view text)
{
    return Write(path, std::as_bytes(std::span<const char>(text.data(), text.size())));
}

void AtomicFile::RemoveLeftovers(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    // For a target called "a.json" this matches names such as ".a.json.tmp-Xy12Zw" and leaves the
    // target itself alone.
    const std::string prefix = "." + path.filename().string() + ".tmp-";
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
    {
        if (entry.path().filename().string().starts_with(prefix))
        {
            // A leftover that cannot be removed is skipped and the scan goes on.
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

} // namespace Engine
