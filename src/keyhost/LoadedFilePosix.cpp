#include "LoadedFile.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <sys/sysmacros.h>

// The kernel's list of this process's mappings names, for each, the device and inode of the
// file it maps, as they were when it was mapped, whatever the path leads to now.
bool loadedFrom(const void* address, std::uint64_t device, std::uint64_t inode)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> maps(std::fopen("/proc/self/maps", "re"),
                                                               std::fclose);
    if (!maps)
        return false;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    char line[4096 + 256];
    while (std::fgets(line, sizeof line, maps.get()) != nullptr) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        unsigned major = 0;
        unsigned minor = 0;
        std::uint64_t mappedInode = 0;
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %*s %*s %x:%x %" SCNu64, &start, &end,
                        &major, &minor, &mappedInode) == 5 &&
            start <= at && at < end)
            return ::makedev(major, minor) == device && mappedInode == inode;
    }
    return false;
}
