#include "CodePage936Decoder.h"
#include "HostProcess.h"
#include "ReaderPlatform.h"
#include "ShownDateFormat.h"
#include "UserDateFormat.h"

#include <cwchar>
#include <iterator>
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
    // The date field writes its date in the user's short date format, with four-digit years.
    wchar_t userFormat[LOCALE_NAME_MAX_LENGTH * 4] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SSHORTDATE, userFormat,
                        static_cast<int>(std::size(userFormat))) <= 0)
        return {};
    const std::u16string format16 =
        fourDigitYearFormat(std::u16string(userFormat, userFormat + wcslen(userFormat)));
    const std::wstring format(format16.begin(), format16.end());
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(static_cast<int>(date.year()));
    time.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    time.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    const int length =
        GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, format.c_str(), nullptr, 0, nullptr);
    if (length <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, format.c_str(), text.data(), length,
                    nullptr);
    text.resize(static_cast<std::size_t>(length - 1));
    return std::u16string(text.begin(), text.end());
}

// As the Windows window does, the host is the one installed beside the program.
std::variant<std::unique_ptr<HostedKey>, HostFault>
hostedDriver(const std::filesystem::path& driver)
{
    return std::make_unique<HostedKey>(identifyDriver(driver), HostProcess::installedPath());
}
