#include "CodePage936Decoder.h"
#include "ReaderPlatform.h"
#include "TDateTimePicker.h"
#include "TForm.h"
#include "Unit1Form.h"
#include "UserDateFormat.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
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
    // As the window's own date field writes it: in the window's face, fitted to the field.
    const auto field = std::ranges::find_if(Unit1Form.controls, [](const ControlDescription& c) {
        return std::wstring_view(c.name) == L"datatime";
    });
    if (field == Unit1Form.controls.end())
        throw std::logic_error("The window has no date field datatime.");
    const HFONT face = TForm::createFont(Unit1Form);
    const std::wstring text = TDateTimePicker::shownText(date, *field, face);
    DeleteObject(face);
    return std::u16string(text.begin(), text.end());
}
