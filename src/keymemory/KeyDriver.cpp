#include "KeyDriver.h"

#include "DriverFile.h"
#include "PathText.h"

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

KeyDriver::Loaded failure(KeyDriver::Fault fault, const std::filesystem::path& path,
                          const std::string& reason)
{
    return {nullptr, fault,
            "The key driver " + pathText(path) + " cannot be used: " + reason + "."};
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
        return failure(Fault::Missing, path, "its absolute path is unknown (" + file.detail + ")");
    // Told apart from the loader's other refusals, since it is the likeliest mistake.
    case DriverFile::Kind::Missing:
        return failure(Fault::Missing, absolutePath, "there is no file at this path");
    case DriverFile::Kind::Unreachable:
        return failure(Fault::Missing, absolutePath, "it cannot be reached (" + file.detail + ")");
    case DriverFile::Kind::Device:
        return failure(Fault::NotALibrary, absolutePath,
                       "it is not a shared library this system can load (it is the device " +
                           file.detail + ", not a file)");
    case DriverFile::Kind::NotAFile:
        return failure(Fault::NotALibrary, absolutePath,
                       "it is not a shared library this system can load (it is no file, but a "
                       "folder, a device or a pipe)");
    }

    std::string reason;
    std::unique_ptr<DriverLibrary> library = DriverLibrary::open(absolutePath, reason);
    if (!library)
        return failure(Fault::NotALibrary, absolutePath,
                       "it is not a shared library this system can load (" + reason + ")");

    // The version is checked before anything else of the driver is trusted.
    const auto abi = lookUp<decltype(tesmarin_key_driver_abi)>(*library, "tesmarin_key_driver_abi");
    if (abi == nullptr)
        return failure(Fault::NotADriver, absolutePath,
                       "it does not export tesmarin_key_driver_abi, so it is no Tesmarin key "
                       "driver");
    if (const int version = abi(); version != TESMARIN_KEY_DRIVER_ABI)
        return failure(Fault::WrongInterface, absolutePath,
                       "it was built for key driver interface " + std::to_string(version) +
                           ", and this program uses interface " +
                           std::to_string(TESMARIN_KEY_DRIVER_ABI));

    const auto read = lookUp<decltype(tesmarin_key_read)>(*library, "tesmarin_key_read");
    if (read == nullptr)
        return failure(Fault::NoRead, absolutePath, "it does not export tesmarin_key_read");

    if (const auto open = lookUp<decltype(tesmarin_key_open)>(*library, "tesmarin_key_open")) {
        if (const int result = open(); result != 0)
            return failure(Fault::OpenFailed, absolutePath,
                           "it reports that it cannot work (tesmarin_key_open returned " +
                               std::to_string(result) + ")");
    }

    const auto close = lookUp<decltype(tesmarin_key_close)>(*library, "tesmarin_key_close");
    return {
        std::unique_ptr<KeyDriver>(new KeyDriver(absolutePath, std::move(library), read, close)),
        Fault::None,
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

void KeyDriver::read(std::int32_t address, std::int32_t count, char* buffer) noexcept
{
    if (address < 0 || count <= 0 || buffer == nullptr)
        return;

    std::vector<std::uint8_t> scratch;
    try {
        scratch.assign(buffer, buffer + count);
    } catch (const std::bad_alloc&) {
        return;
    }
    if (m_read(static_cast<std::uint32_t>(address), static_cast<std::uint32_t>(count),
               scratch.data()) == 0)
        std::memcpy(buffer, scratch.data(), scratch.size());
}
