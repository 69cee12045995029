#include "VirtualKey.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Closes the descriptor on every way out of read().
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) noexcept : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    // Not retried on EINTR: on Linux the descriptor is released even then.
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int get() const noexcept { return m_fd; }

private:
    int m_fd;
};

int openNoWait(const char* path) noexcept
{
    // O_NONBLOCK so that a FIFO without a writer cannot hold the caller; it has no effect
    // on the regular files we actually read. O_NOCTTY so a terminal named by mistake does
    // not become ours.
    int fd;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

VirtualKey::VirtualKey(std::filesystem::path imagePath) : m_imagePath(std::move(imagePath)) {}

bool VirtualKey::read(std::int32_t address, std::int32_t count, char* buffer) noexcept
{
    if (m_imagePath.empty() || address < 0 || count <= 0 || buffer == nullptr)
        return false;

    const char* path = m_imagePath.c_str();

    // Opening a device can have side effects of its own (a tape rewinds, a modem hangs
    // up), so anything that is not a regular file is turned away before it is opened.
    struct stat info;
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;

    const FileDescriptor file(openNoWait(path));
    if (file.get() < 0)
        return false;

    // The path may have been swapped between stat() and open(); what counts is what we
    // actually opened.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;

    // 64-bit arithmetic: address + count can exceed the range of int32.
    const off_t start = address;
    if (start >= info.st_size)
        return false;
    const off_t available = info.st_size - start;
    const std::size_t wanted = static_cast<std::size_t>(count < available ? count : available);

    // The file may shrink or grow while we read; `wanted` stays the upper bound either way.
    std::size_t delivered = 0;
    while (delivered < wanted) {
        const ssize_t n = ::pread(file.get(), buffer + delivered, wanted - delivered,
                                  start + static_cast<off_t>(delivered));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        delivered += static_cast<std::size_t>(n);
    }
    return delivered == static_cast<std::size_t>(count);
}
