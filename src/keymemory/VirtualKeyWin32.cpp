#include "VirtualKey.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <string>
#include <string_view>
#include <utility>
#include <windows.h>

namespace {

// Closes the handle on every way out of read().
class FileHandle
{
public:
    explicit FileHandle(HANDLE handle) noexcept : m_handle(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }

    HANDLE get() const noexcept { return m_handle; }

private:
    HANDLE m_handle;
};

// Files whose data lives elsewhere (cloud placeholders, migrated storage) are fetched when they
// are opened or read, which can take minutes: they count as no key. Older SDK headers lack the
// newer of these attributes.
constexpr DWORD recallOnOpen = 0x00040000;
constexpr DWORD recallOnDataAccess = 0x00400000;
constexpr DWORD notAKeyImage = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE |
                               FILE_ATTRIBUTE_OFFLINE | recallOnOpen | recallOnDataAccess;

bool equalsIgnoringCase(std::wstring_view text, std::wstring_view upper)
{
    return text.size() == upper.size() &&
           std::equal(text.begin(), text.end(), upper.begin(),
                      [](wchar_t a, wchar_t b) { return std::towupper(a) == b; });
}

// Windows opens a device, not a file, for these names in any folder and with any extension
// ("C:\keys\com1.bin" is the serial port).
bool isReservedDeviceName(std::wstring_view path)
{
    const std::size_t nameStart = path.find_last_of(L"\\/:");
    std::wstring_view name =
        nameStart == std::wstring_view::npos ? path : path.substr(nameStart + 1);
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ')
        name.remove_suffix(1);

    constexpr std::array<std::wstring_view, 6> devices{L"CON", L"PRN",    L"AUX",
                                                       L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::any_of(devices.begin(), devices.end(),
                    [name](std::wstring_view device) { return equalsIgnoringCase(name, device); }))
        return true;
    // COM1 to COM9 and LPT1 to LPT9; Windows also counts superscript one to three as digits.
    if (name.size() != 4 || !(equalsIgnoringCase(name.substr(0, 3), L"COM") ||
                              equalsIgnoringCase(name.substr(0, 3), L"LPT")))
        return false;
    const wchar_t digit = name[3];
    return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
           digit == L'\u00B3';
}

// "\\.\" reaches devices and pipes directly, and so do "\??\" and "\\?\" other than in front
// of a drive or a UNC share, where "\\?\" only lifts the limit on a path's length.
bool isDeviceNamespacePath(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    const std::wstring_view view = path;
    if (view.starts_with(L"\\\\.\\") || view.starts_with(L"\\??\\"))
        return true;
    if (!view.starts_with(L"\\\\?\\"))
        return false;
    const std::wstring_view rest = view.substr(4);
    const bool drive =
        rest.size() >= 3 && std::iswalpha(rest[0]) && rest[1] == L':' && rest[2] == L'\\';
    return !drive && !(rest.size() >= 4 && equalsIgnoringCase(rest.substr(0, 4), L"UNC\\"));
}

std::wstring widen(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

} // namespace

VirtualKey::VirtualKey(std::filesystem::path imagePath) : m_imagePath(std::move(imagePath)) {}

VirtualKey VirtualKey::fromEnvironment()
{
    // The environment block itself, in UTF-16, rather than the C runtime's copy of it taken at
    // start-up: a path in any script reaches us intact.
    const std::wstring name = widen(environmentVariable);
    std::wstring value;
    DWORD length = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    while (length > value.size()) {
        value.resize(length);
        length = GetEnvironmentVariableW(name.c_str(), value.data(), length);
    }
    value.resize(length);
    return VirtualKey(std::filesystem::path(value));
}

void VirtualKey::read(std::int32_t address, std::int32_t count, char* buffer) noexcept
{
    if (m_imagePath.empty() || address < 0 || count <= 0 || buffer == nullptr)
        return;

    const std::wstring& path = m_imagePath.native();
    // Opening a device can have side effects of its own (a serial line is raised, a console is
    // attached) and can wait for a peer that never comes (a pipe), so anything that names a
    // device is turned away before it is opened.
    if (isReservedDeviceName(path) || isDeviceNamespacePath(path))
        return;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & notAKeyImage) != 0)
        return;

    // Every kind of sharing, so that whoever writes or replaces the image is never held up by
    // us. Someone who holds it without sharing makes the open fail at once: no key this time.
    const FileHandle file(CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
        nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return;

    // The path may have been swapped between the check and the open; what counts is what we
    // actually opened.
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file.get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & notAKeyImage) != 0)
        return;

    const std::int64_t size =
        static_cast<std::int64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    const std::int64_t start = address;
    if (start >= size)
        return;
    const DWORD wanted = static_cast<DWORD>(std::min<std::int64_t>(count, size - start));

    // The file may shrink or grow while we read; `wanted` stays the upper bound either way. A
    // range another process has locked fails the read at once.
    DWORD delivered = 0;
    while (delivered < wanted) {
        const std::uint64_t offset = static_cast<std::uint64_t>(start) + delivered;
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer + delivered, wanted - delivered, &n, &at) || n == 0)
            break;
        delivered += n;
    }
}
