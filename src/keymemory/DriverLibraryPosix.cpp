#include "DriverLibrary.h"
#include "Message.h"

#include <dlfcn.h>
#include <string_view>

std::unique_ptr<DriverLibrary> DriverLibrary::open(const std::filesystem::path& path,
                                                   std::string& reason)
{
    // RTLD_NOW: a driver that lacks one of its own dependencies fails here, where the failure
    // can be named, rather than at some later read. RTLD_LOCAL: its symbols stay its own.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr)
        return std::unique_ptr<DriverLibrary>(new DriverLibrary(handle));

    const char* error = ::dlerror();
    if (error == nullptr) {
        reason = message(MessageId::SystemGivesNoReason);
        return nullptr;
    }
    std::string_view text = error;
    // glibc puts the path first; the caller names it already.
    const std::string prefix = path.string() + ": ";
    if (text.starts_with(prefix))
        text.remove_prefix(prefix.size());
    reason = text;
    return nullptr;
}

DriverLibrary::~DriverLibrary()
{
    ::dlclose(m_handle);
}

DriverLibrary::Function DriverLibrary::function(const char* name) const
{
    // POSIX guarantees that dlsym's object pointer converts to a function pointer.
    return reinterpret_cast<Function>(::dlsym(m_handle, name));
}
