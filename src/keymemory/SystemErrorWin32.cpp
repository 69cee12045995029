#include "SystemErrorWin32.h"

#include "Message.h"
#include "Utf8Win32.h"

std::string systemErrorText(DWORD error, std::wstring_view name)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                           FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer != nullptr ? buffer : L"", length);
    LocalFree(buffer);
    if (const std::size_t insert = text.find(L"%1"); insert != std::wstring::npos)
        text.replace(insert, 2, name);
    // The system ends its sentences with a full stop and a line break; the caller goes on.
    while (!text.empty() &&
           std::wstring_view(L" .\r\n").find(text.back()) != std::wstring_view::npos)
        text.pop_back();
    return message(MessageId::SystemError,
                   {text.empty() ? message(MessageId::SystemGivesNoReason) : toUtf8(text),
                    std::to_string(error)});
}
