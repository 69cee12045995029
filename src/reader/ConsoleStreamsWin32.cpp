#include "ConsoleStreamsWin32.h"

#include "Utf8Win32.h"

void writeStandard(DWORD handle, std::string_view utf8)
{
    const HANDLE stream = GetStdHandle(handle);
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE || utf8.empty())
        return;
    DWORD mode = 0;
    if (GetConsoleMode(stream, &mode)) {
        const std::wstring text = fromUtf8(utf8);
        DWORD written = 0;
        WriteConsoleW(stream, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    std::size_t done = 0;
    while (done < utf8.size()) {
        DWORD written = 0;
        if (!WriteFile(stream, utf8.data() + done, static_cast<DWORD>(utf8.size() - done), &written,
                       nullptr) ||
            written == 0)
            return;
        done += written;
    }
}
