#include "Message.h"
#include "TrustedPath.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<std::string> whyNotTrustedStep(const std::filesystem::path& step, bool isFile)
{
    struct stat status;
    if (::stat(step.c_str(), &status) != 0)
        return message(MessageId::PathUnexaminable, {step.string(), std::strerror(errno)});
    if (isFile && !S_ISREG(status.st_mode))
        return message(MessageId::PathNotAFile, {step.string()});
    if (status.st_uid != 0 && status.st_uid != ::getuid())
        return message(isFile ? MessageId::FileOtherOwner : MessageId::FolderOtherOwner,
                       {step.string(), std::to_string(status.st_uid)});
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return message(isFile ? MessageId::FileWritableByOthers : MessageId::FolderWritableByOthers,
                       {step.string()});
    return std::nullopt;
}

} // namespace

std::optional<std::string> whyNotTrusted(const std::filesystem::path& file)
{
    // The real path: a link is judged by where it leads, every folder on the way included.
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    if (error)
        return message(MessageId::PathUnexaminable, {file.string(), error.message()});
    if (auto why = whyNotTrustedStep(real, true))
        return why;
    for (std::filesystem::path folder = real.parent_path();; folder = folder.parent_path()) {
        if (auto why = whyNotTrustedStep(folder, false))
            return why;
        if (folder == folder.root_path())
            return std::nullopt;
    }
}
