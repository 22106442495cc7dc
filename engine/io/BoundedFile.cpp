#include "engine/io/BoundedFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{
namespace
{
class Descriptor
{
public:
    explicit Descriptor(int fd) : mFd(fd) {}
    ~Descriptor()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return mFd; }

private:
    int mFd;
};
} // namespace

BoundedReadResult BoundedFile::Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& out)
{
    out.clear();
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
    {
        const int code = errno;
        // A file standing where a folder of the path should be also means
        // there is nothing at the path itself.
        if (code == ENOENT || code == ENOTDIR)
            return {EBoundedRead::Missing, {}};
        // A folder or a socket at the path is the wrong kind of thing, not a
        // permission problem.
        struct stat info
        {
        };
        if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
            return {EBoundedRead::Refused, "it is not a regular file"};
        return {EBoundedRead::Unreadable, fmt::format("cannot open it: {}", std::strerror(code))};
    }
    struct stat info
    {
    };
    if (::fstat(fd.Get(), &info) != 0)
        return {EBoundedRead::Unreadable, fmt::format("cannot look at it: {}", std::strerror(errno))};
    if (!S_ISREG(info.st_mode))
        return {EBoundedRead::Refused, "it is not a regular file"};
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return {EBoundedRead::Refused,
                fmt::format("it holds {} bytes, more than the {} allowed", info.st_size, maxBytes)};
    // The file may grow while it is read: one byte more than allowed tells.
    // The buffer starts at the size the file has now and grows only if it
    // does (a small file costs a small buffer).
    const std::size_t limit = maxBytes + 1;
    out.resize(std::min(static_cast<std::size_t>(info.st_size) + 1, limit));
    std::size_t used = 0;
    while (used < limit)
    {
        if (used == out.size())
            out.resize(std::min(out.size() * 2, limit));
        const ssize_t got = ::read(fd.Get(), out.data() + used, out.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            const int code = errno;
            out.clear();
            return {EBoundedRead::Unreadable, fmt::format("cannot read it: {}", std::strerror(code))};
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    if (used > maxBytes)
    {
        out.clear();
        return {EBoundedRead::Refused, fmt::format("it holds more than the {} bytes allowed", maxBytes)};
    }
    out.resize(used);
    return {EBoundedRead::Read, {}};
}

} // namespace Engine
