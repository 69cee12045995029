#include "KeyDriver.h"

#include "DriverFile.h"
#include "Message.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// The driver's function `name`, as the type the interface declares for it.
template <typename Declared> Declared* lookUp(const DriverLibrary& library, const char* name)
{
    return reinterpret_cast<Declared*>(library.function(name));
}

KeyDriver::Loaded failure(DriverFault fault, const std::filesystem::path& path,
                          const std::string& reason)
{
    return {nullptr, fault, describeDriverFault(fault, path, reason), reason};
}

} // namespace

KeyDriver::Loaded KeyDriver::load(const std::filesystem::path& path)
{
    const DriverFile file = findDriverFile(path);
    const std::filesystem::path& absolutePath = file.path;
    switch (file.kind) {
    case DriverFile::Kind::File:
        break;
    case DriverFile::Kind::NoFullPath:
        return failure(DriverFault::Missing, path,
                       message(MessageId::DriverNoFullPath, {file.detail}));
    // Told apart from the loader's other refusals, since it is the likeliest mistake.
    case DriverFile::Kind::Missing:
        return failure(DriverFault::Missing, absolutePath, message(MessageId::DriverNoFile));
    case DriverFile::Kind::Unreachable:
        return failure(DriverFault::Missing, absolutePath,
                       message(MessageId::DriverUnreachable, {file.detail}));
    case DriverFile::Kind::Device:
        return failure(DriverFault::NotALibrary, absolutePath,
                       message(MessageId::DriverIsDevice, {file.detail}));
    case DriverFile::Kind::NotAFile:
        return failure(DriverFault::NotALibrary, absolutePath, message(MessageId::DriverNotAFile));
    }

    std::string reason;
    std::unique_ptr<DriverLibrary> library = DriverLibrary::open(absolutePath, reason);
    if (!library)
        return failure(DriverFault::NotALibrary, absolutePath,
                       message(MessageId::DriverNotLoadable, {reason}));

    // The version is checked before anything else of the driver is trusted.
    const auto abi = lookUp<decltype(tesmarin_key_driver_abi)>(*library, "tesmarin_key_driver_abi");
    if (abi == nullptr)
        return failure(DriverFault::NotADriver, absolutePath, message(MessageId::DriverNoVersion));
    if (const int version = abi(); version != TESMARIN_KEY_DRIVER_ABI)
        return failure(DriverFault::WrongInterface, absolutePath,
                       message(MessageId::DriverOtherInterface,
                               {std::to_string(version), std::to_string(TESMARIN_KEY_DRIVER_ABI)}));

    const auto read = lookUp<decltype(tesmarin_key_read)>(*library, "tesmarin_key_read");
    if (read == nullptr)
        return failure(DriverFault::NoRead, absolutePath, message(MessageId::DriverNoRead));

    if (const auto open = lookUp<decltype(tesmarin_key_open)>(*library, "tesmarin_key_open")) {
        if (const int result = open(); result != 0)
            return failure(DriverFault::OpenFailed, absolutePath,
                           message(MessageId::DriverOpenFailed, {std::to_string(result)}));
    }

    const auto close = lookUp<decltype(tesmarin_key_close)>(*library, "tesmarin_key_close");
    return {
        std::unique_ptr<KeyDriver>(new KeyDriver(absolutePath, std::move(library), read, close)),
        DriverFault::None,
        {},
        {}};
}

KeyDriver::KeyDriver(std::filesystem::path path, std::unique_ptr<DriverLibrary> library,
                     ReadFunction read, CloseFunction close)
    : m_path(std::move(path)), m_library(std::move(library)), m_read(read), m_close(close)
{
}

KeyDriver::~KeyDriver()
{
    if (m_close != nullptr)
        m_close();
}

bool KeyDriver::read(std::int32_t address, std::int32_t count, char* buffer) noexcept
{
    if (address < 0 || count <= 0 || buffer == nullptr)
        return false;

    std::vector<std::uint8_t> scratch;
    try {
        scratch.assign(buffer, buffer + count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (m_read(static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(count),
               scratch.data()) != 0)
        return false;
    std::memcpy(buffer, scratch.data(), scratch.size());
    return true;
}
