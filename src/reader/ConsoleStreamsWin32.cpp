#include "ConsoleStreamsWin32.h"

#include "Utf8Win32.h"

namespace {

OutputFault faultOf(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return {OutputFault::Kind::Full, static_cast<long>(error)};
    case ERROR_INVALID_HANDLE:
        return {OutputFault::Kind::Closed, static_cast<long>(error)};
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED:
        return {OutputFault::Kind::ReaderGone, static_cast<long>(error)};
    default:
        break;
    }
    return {OutputFault::Kind::Refused, static_cast<long>(error)};
}

} // namespace

std::optional<OutputFault> writeStandard(DWORD handle, std::string_view utf8)
{
    if (utf8.empty())
        return std::nullopt;
    const HANDLE stream = GetStdHandle(handle);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE)
        return OutputFault{OutputFault::Kind::Closed, 0};
    DWORD mode = 0;
    if (GetConsoleMode(stream, &mode)) {
        const std::wstring text = fromUtf8(utf8);
        DWORD written = 0;
        if (!WriteConsoleW(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
            return faultOf(GetLastError());
        return std::nullopt;
    }
    std::size_t done = 0;
    while (done < utf8.size()) {
        DWORD written = 0;
        if (!WriteFile(stream, utf8.data() + done, static_cast<DWORD>(utf8.size() - done), &written,
                       nullptr))
            return faultOf(GetLastError());
        if (written == 0)
            return OutputFault{OutputFault::Kind::Refused, 0};
        done += written;
    }
    return std::nullopt;
}
