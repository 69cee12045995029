#include "KeyDriver.h"

#include "PathText.h"

#include <cstring>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// The driver's function `name`, as the type the interface declares for it.
template <typename Declared> Declared* lookUp(const DriverLibrary& library, const char* name)
{
    return reinterpret_cast<Declared*>(library.function(name));
}

// `path` made absolute against the working directory, without "." steps that would only
// clutter a message, and with the system's own separators. ".." steps stay: through a symbolic
// link they lead somewhere else than dropping them would.
std::filesystem::path absoluteWithoutDots(const std::filesystem::path& path, std::error_code& error)
{
    std::filesystem::path result;
    for (const std::filesystem::path& step : std::filesystem::absolute(path, error)) {
        if (step != ".")
            result /= step;
    }
    // On Windows a drive's root keeps the slash it was written with ("Z:/").
    return result.make_preferred();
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
    std::error_code error;
    const std::filesystem::path absolutePath = absoluteWithoutDots(path, error);
    if (error)
        return failure(Fault::Missing, path,
                       "its absolute path is unknown (" + error.message() + ")");

    // Told apart from the loader's other refusals, since it is the likeliest mistake.
    if (!std::filesystem::exists(absolutePath, error))
        return failure(Fault::Missing, absolutePath,
                       error ? "it cannot be reached (" + error.message() + ")"
                             : std::string("there is no file at this path"));

    // The loader opens what it is given and would wait for good on a pipe or a device.
    if (!std::filesystem::is_regular_file(absolutePath, error))
        return failure(Fault::NotALibrary, absolutePath,
                       "it is not a shared library this system can load (it is no file, but a "
                       "folder, a device or a pipe)");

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
