#include "CodePage936Decoder.h"
#include "HostProcess.h"
#include "ReaderPlatform.h"
#include "UserDateFormat.h"

#include <windows.h>

const TextDecoder& keyTextDecoder()
{
    static const CodePage936Decoder decoder;
    return decoder;
}

ShortDateFormat userDateFormat()
{
    return userShortDateFormat();
}

std::optional<std::chrono::year_month_day> localToday()
{
    return today();
}

std::u16string shownDate(std::chrono::year_month_day date)
{
    // The date picker (DTS_SHORTDATEFORMAT) writes its date with the user's short date format.
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(static_cast<int>(date.year()));
    time.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    time.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    const int length = GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr,
                                       nullptr, 0, nullptr);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, text.data(), length,
                    nullptr);
    text.resize(static_cast<std::size_t>(length - 1));
    return std::u16string(text.begin(), text.end());
}

// As the Windows window does, the path goes to the host as the user wrote it, and the host is
// the one installed beside the program.
std::variant<std::unique_ptr<HostedKey>, HostFault>
hostedDriver(const std::filesystem::path& driver)
{
    return std::make_unique<HostedKey>(driver, HostProcess::installedPath());
}
