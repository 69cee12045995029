#include "DriverFile.h"
#include "SystemErrorWin32.h"
#include "Utf8Win32.h"

#include <cwctype>
#include <string>
#include <string_view>
#include <windows.h>

namespace {

// The system's own completion of `given`: against the working folder or the current drive,
// with its "." and ".." steps and forward slashes resolved, and a name of a device such as NUL
// or COM1 turned into its device path. `\\?\` paths come back as they are.
bool fullPathName(const std::wstring& given, std::wstring& full, DWORD& error)
{
    DWORD length = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    while (length > full.size()) {
        full.resize(length);
        length = GetFullPathNameW(given.c_str(), length, full.data(), nullptr);
    }
    error = GetLastError();
    full.resize(length);
    return length != 0;
}

bool startsWithNoCase(std::wstring_view text, std::wstring_view start)
{
    if (text.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (std::towupper(text[i]) != std::towupper(start[i]))
            return false;
    }
    return true;
}

// What follows `\\.\` or `\\?\` in a full path: the name of an object of the system's
// namespace. Only a drive, a network share or a volume leads on into a file system; anything
// else (NUL, COM1, a pipe, a physical disk) is a device, which is never opened here: a serial
// port or a pipe could keep the open waiting, or take it from the program that uses it.
bool namesAFileSystem(std::wstring_view object)
{
    const bool drive =
        object.size() >= 3 && std::iswalpha(object[0]) && object[1] == L':' && object[2] == L'\\';
    return drive || startsWithNoCase(object, L"UNC\\") || startsWithNoCase(object, L"Volume{");
}

constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kLiteralPrefix = L"\\\\?\\";

} // namespace

DriverFile findDriverFile(const std::filesystem::path& given)
{
    std::wstring full;
    DWORD error = 0;
    if (!fullPathName(given.native(), full, error))
        return {DriverFile::Kind::NoFullPath, given, systemErrorText(error)};

    const std::wstring_view fullView = full;
    for (const std::wstring_view prefix : {kDevicePrefix, kLiteralPrefix}) {
        if (fullView.starts_with(prefix) && !namesAFileSystem(fullView.substr(prefix.size())))
            return {DriverFile::Kind::Device, given, toUtf8(fullView.substr(prefix.size()))};
    }

    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_BAD_NETPATH || error == ERROR_BAD_NET_NAME)
            return {DriverFile::Kind::Missing, full, {}};
        return {DriverFile::Kind::Unreachable, full, systemErrorText(error)};
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {DriverFile::Kind::NotAFile, full, {}};
    return {DriverFile::Kind::File, full, {}};
}
