#include "ImageFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

ImageFileFault systemFault(int error)
{
    return {false, std::generic_category().message(error)};
}

// Writes all of `bytes` and makes them durable; the system's error number when it cannot.
int writeDurably(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

// Renames without replacing. Where the file system cannot rename so, a hard link refuses to
// replace as well.
int renameNew(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(from, to) != 0)
        return errno;
    ::unlink(from);
    return 0;
}

} // namespace

std::optional<ImageFileFault> writeImageFile(const std::filesystem::path& path,
                                             std::string_view bytes, bool replace)
{
    // Beside the target, so that the rename stays within one file system; hidden, and named
    // after this process, so that no other writer takes the same name.
    std::filesystem::path temporary = path;
    temporary.replace_filename("." + path.filename().string() + "." + std::to_string(::getpid()) +
                               ".tmp");
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor < 0)
        return systemFault(errno);
    int error = writeDurably(descriptor, bytes);
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error == 0) {
        if (replace)
            error = std::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
        else
            error = renameNew(temporary.c_str(), path.c_str());
    }
    if (error == 0)
        return std::nullopt;
    ::unlink(temporary.c_str());
    // Only the rename meets the file at `path`; the new file's own name is not the user's.
    if (error == EEXIST)
        return ImageFileFault{true, {}};
    return systemFault(error);
}
