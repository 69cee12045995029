/*
 * Makes shared memory from an anonymous file and maps it by descriptor number in the process that
 * inherits it. create() keeps its descriptor for handle() and the destructor, while open() closes
 * it once mapped and stores -1, which makes handle() empty and leaves the destructor only the
 * unmapping.
 */
#include "SharedMemory.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::byte* mapShared(int fd, std::size_t size)
{
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return data == MAP_FAILED ? nullptr : static_cast<std::byte*>(data);
}

} // namespace

std::unique_ptr<SharedMemory> SharedMemory::create(std::size_t size, std::string& reason)
{
    // Anonymous memory with a descriptor, closed on exec: the window hands it only to the
    // child it means, by clearing that flag in the child alone.
    int fd = ::memfd_create("tesmarin-keyhost", MFD_CLOEXEC);
    // Above the standard descriptors, which a child replaces as it sets up.
    if (fd >= 0 && fd <= STDERR_FILENO) {
        const int above = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(fd);
        fd = above;
    }
    std::byte* data = nullptr;
    // A new memfd is empty: it needs its size first, as touching mapped pages past the file's end
    // raises SIGBUS.
    if (fd >= 0 && ::ftruncate(fd, static_cast<off_t>(size)) == 0)
        data = mapShared(fd, size);
    if (data == nullptr) {
        // Read before close(), which may overwrite errno.
        reason = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SharedMemory>(new SharedMemory(data, size, fd));
}

std::unique_ptr<SharedMemory> SharedMemory::open(const std::string& handle, std::size_t size)
{
    int fd = -1;
    const auto [end, error] = std::from_chars(handle.data(), handle.data() + handle.size(), fd);
    // The whole text must be a number: "7x" stops early and is refused.
    if (error != std::errc() || end != handle.data() + handle.size() || fd < 0)
        return nullptr;
    struct stat status;
    std::byte* data = nullptr;
    // mmap would map more than the file holds, and the fault would come at first use, so the size
    // is compared first.
    if (::fstat(fd, &status) == 0 && status.st_size >= 0 &&
        static_cast<std::size_t>(status.st_size) >= size)
        data = mapShared(fd, size);
    ::close(fd);
    if (data == nullptr)
        return nullptr;
    return std::unique_ptr<SharedMemory>(new SharedMemory(data, size, -1));
}

SharedMemory::~SharedMemory()
{
    ::munmap(m_data, m_size);
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
}

std::string SharedMemory::handle() const
{
    return m_handle >= 0 ? std::to_string(m_handle) : std::string();
}
