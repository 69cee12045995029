#include "Descriptor.h"
#include "Message.h"
#include "TrustedPath.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// As many as the kernel follows in one path.
constexpr int maxLinks = 40;

// A folder on the way, open, and its path with every link followed.
struct Folder
{
    Descriptor descriptor;
    std::filesystem::path path;
};

std::deque<std::string> namesOf(std::string_view path)
{
    std::deque<std::string> names;
    while (!path.empty()) {
        const std::size_t end = std::min(path.find('/'), path.size());
        if (const std::string_view name = path.substr(0, end); !name.empty() && name != ".")
            names.emplace_back(name);
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return names;
}

std::string unexaminable(const std::filesystem::path& path, int error)
{
    return message(MessageId::PathUnexaminable, {path.string(), std::strerror(error)});
}

std::optional<std::string> whyNotTrusted(const struct stat& status,
                                         const std::filesystem::path& path, bool isFile)
{
    if (status.st_uid != 0 && status.st_uid != ::getuid())
        return message(isFile ? MessageId::FileOtherOwner : MessageId::FolderOtherOwner,
                       {path.string(), std::to_string(status.st_uid)});
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return message(isFile ? MessageId::FileWritableByOthers : MessageId::FolderWritableByOthers,
                       {path.string()});
    return std::nullopt;
}

// What the link `link` holds; empty when it cannot be read, with errno set.
std::string linkTarget(const Descriptor& link, std::size_t size)
{
    std::string target(size + 1, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(link.get(), "", target.data(), target.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        // The link changed since it was examined: make room for what it holds now.
        target.resize(target.size() * 2);
    }
}

} // namespace

std::variant<CheckedFile, std::string> checkFile(const std::filesystem::path& file, Trust trust)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error)
        return message(MessageId::PathUnexaminable, {file.string(), error.message()});

    // The folders from the root down to where the walk is, so that ".." goes back up the way
    // the walk came, as the kernel takes it.
    std::vector<Folder> way;
    way.push_back({Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)), "/"});
    struct stat status;
    if (way.back().descriptor.get() < 0 || ::fstat(way.back().descriptor.get(), &status) != 0)
        return unexaminable("/", errno);
    if (trust == Trust::Required) {
        if (std::optional<std::string> why = whyNotTrusted(status, "/", false))
            return *why;
    }

    std::deque<std::string> names = namesOf(absolute.native());
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.front());
        names.pop_front();
        if (name == "..") {
            if (way.size() > 1)
                way.pop_back();
            continue;
        }
        const std::filesystem::path path = way.back().path / name;
        Descriptor opened(
            ::openat(way.back().descriptor.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (opened.get() < 0 || ::fstat(opened.get(), &status) != 0)
            return unexaminable(path, errno);

        if (S_ISLNK(status.st_mode)) {
            if (++links > maxLinks)
                return unexaminable(path, ELOOP);
            const std::string target = linkTarget(opened, static_cast<std::size_t>(status.st_size));
            if (target.empty())
                return unexaminable(path, errno != 0 ? errno : ENOENT);
            // What the link holds takes its place: from the root when it is absolute, from the
            // link's folder otherwise. Its folders are walked, and checked, like any others.
            if (target.front() == '/')
                way.erase(way.begin() + 1, way.end());
            const std::deque<std::string> targetNames = namesOf(target);
            names.insert(names.begin(), targetNames.begin(), targetNames.end());
            continue;
        }

        const bool isFile = names.empty();
        if (isFile && !S_ISREG(status.st_mode))
            return message(MessageId::PathNotAFile, {path.string()});
        if (!isFile && !S_ISDIR(status.st_mode))
            return unexaminable(path, ENOTDIR);
        if (trust == Trust::Required) {
            if (std::optional<std::string> why = whyNotTrusted(status, path, isFile))
                return *why;
        }
        if (isFile)
            return CheckedFile(opened.release(), {path, static_cast<std::uint64_t>(status.st_dev),
                                                  static_cast<std::uint64_t>(status.st_ino)});
        way.push_back({std::move(opened), path});
    }
    // The path ends in a folder: "/", or a name followed by "..".
    return message(MessageId::PathNotAFile, {way.back().path.string()});
}
