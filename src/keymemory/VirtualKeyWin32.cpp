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

// Path text as Windows compares it here: letters in either case, either slash. No allocation:
// read() must not fail.
wchar_t folded(wchar_t c)
{
    return c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
}

// Whether `text` begins with `prefix`, given in upper case with backslashes.
bool startsWith(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](wchar_t p, wchar_t t) { return folded(t) == p; });
}

bool equalsIgnoringCase(std::wstring_view text, std::wstring_view upper)
{
    return text.size() == upper.size() && startsWith(text, upper);
}

// Windows opens a device, not a file, for these names in any folder, with any extension and
// with a colon after them ("C:\keys\com1.bin" and "COM1:" are the serial port).
bool isReservedDeviceName(std::wstring_view path)
{
    const std::size_t folderEnd = path.find_last_of(L"\\/");
    std::wstring_view name =
        folderEnd == std::wstring_view::npos ? path : path.substr(folderEnd + 1);
    // A drive-relative path: "C:NUL".
    if (folderEnd == std::wstring_view::npos && name.size() >= 2 && name[1] == L':')
        name.remove_prefix(2);
    name = name.substr(0, name.find_first_of(L".:"));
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
bool isDeviceNamespacePath(std::wstring_view path)
{
    if (startsWith(path, L"\\\\.\\") || startsWith(path, L"\\??\\"))
        return true;
    if (!startsWith(path, L"\\\\?\\"))
        return false;
    const std::wstring_view rest = path.substr(4);
    const bool drive =
        rest.size() >= 3 && std::iswalpha(rest[0]) && rest[1] == L':' && folded(rest[2]) == L'\\';
    return !drive && !startsWith(rest, L"UNC\\");
}

} // namespace

VirtualKey::VirtualKey(std::filesystem::path imagePath) : m_imagePath(std::move(imagePath)) {}

bool VirtualKey::read(std::int32_t address, std::int32_t count, char* buffer) noexcept
{
    if (m_imagePath.empty() || address < 0 || count <= 0 || buffer == nullptr)
        return false;

    const std::wstring& path = m_imagePath.native();
    // Opening a device can have side effects of its own (a serial line is raised, a console is
    // attached) and can wait for a peer that never comes (a pipe), so anything that names a
    // device is turned away before it is opened.
    if (isReservedDeviceName(path) || isDeviceNamespacePath(path))
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & notAKeyImage) != 0)
        return false;

    // Every kind of sharing, so that whoever writes or replaces the image is never held up by
    // us. Someone who holds it without sharing makes the open fail at once: no key this time.
    const FileHandle file(CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
        nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return false;

    // The path may have been swapped between the check and the open; what counts is what we
    // actually opened. (GetFileInformationByHandle would tell the same, but it also asks for the
    // volume's serial number, which under Wine costs more than all the rest of the read.)
    FILE_BASIC_INFO basic;
    LARGE_INTEGER size;
    if (GetFileType(file.get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & notAKeyImage) != 0 || !GetFileSizeEx(file.get(), &size))
        return false;

    const std::int64_t start = address;
    if (start >= size.QuadPart)
        return false;
    const DWORD wanted = static_cast<DWORD>(std::min<std::int64_t>(count, size.QuadPart - start));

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
    return delivered == static_cast<DWORD>(count);
}
