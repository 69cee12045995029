#include "ImageFile.h"
#include "SystemErrorWin32.h"

#include <windows.h>

namespace {

ImageFileFault systemFault(DWORD error)
{
    return {false, systemErrorText(error)};
}

// Writes all of `bytes` and makes them durable; the system's error when it cannot.
DWORD writeDurably(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
            return GetLastError();
        bytes.remove_prefix(written);
    }
    return FlushFileBuffers(file) ? ERROR_SUCCESS : GetLastError();
}

} // namespace

std::optional<ImageFileFault> writeImageFile(const std::filesystem::path& path,
                                             std::string_view bytes, bool replace)
{
    // Beside the target, so that the move stays within one volume; named after this process,
    // so that no other writer takes the same name.
    std::filesystem::path temporary = path;
    temporary.replace_filename(L"." + path.filename().wstring() + L"." +
                               std::to_wstring(GetCurrentProcessId()) + L".tmp");
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return systemFault(GetLastError());
    DWORD error = writeDurably(file, bytes);
    CloseHandle(file);
    if (error == ERROR_SUCCESS) {
        const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
        if (!MoveFileExW(temporary.c_str(), path.c_str(), flags))
            error = GetLastError();
    }
    if (error == ERROR_SUCCESS)
        return std::nullopt;
    DeleteFileW(temporary.c_str());
    // Only the move meets the file at `path`; the new file's own name is not the user's.
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return ImageFileFault{true, {}};
    return systemFault(error);
}
