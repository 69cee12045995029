// The date field as the window has it, under the locale the program runs in: four-digit years,
// and no digit or separator cut off.
#include "TApplication.h"
#include "TDateTimePicker.h"
#include "TForm.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

const ControlDescription controls[] = {
    {.kind = ControlKind::DateTimePicker,
     .name = L"Picker",
     .bounds = {10, 10, 90, 20},
     .date = CalendarDate{2003, 7, 5},
     .enabled = false},
};

const FormDescription description{.className = L"DateFieldForm",
                                  .caption = L"date field",
                                  .clientWidth = 120,
                                  .clientHeight = 40,
                                  .fontFace = L"宋体",
                                  .fontHeight = -12,
                                  .charset = GB2312_CHARSET,
                                  .resizable = false,
                                  .controls = controls};

const TApplication application; // the common controls, loaded once for all cases

struct ShownDate
{
    std::string locale;
    year_month_day date;
    std::wstring text;
};

const ShownDate shownDates[] = {
    {"zh_CN.UTF-8", 2024y / 6 / 18, L"2024/6/18"},
    {"zh_CN.UTF-8", 2003y / 7 / 5, L"2003/7/5"},
    {"en_US.UTF-8", 2024y / 6 / 18, L"6/18/2024"},
    {"en_US.UTF-8", 9999y / 12 / 31, L"12/31/9999"},
    {"en_US.UTF-8", 1850y / 1 / 1, L"1/1/1850"},
    {"de_DE.UTF-8", 2024y / 6 / 18, L"18.6.2024"},
    {"de_DE.UTF-8", 9999y / 12 / 31, L"31.12.9999"},
    {"de_DE.UTF-8", 1850y / 1 / 1, L"1.1.1850"},
    {"hu_HU.UTF-8", 2024y / 6 / 18, L"2024.6.18."},
    {"hr_HR.UTF-8", 2024y / 6 / 18, L"18.6.2024."},
    {"sk_SK.UTF-8", 2024y / 6 / 18, L"18.6.2024"},
    {"bg_BG.UTF-8", 2024y / 6 / 18, L"18.6.2024г."},
    {"C.UTF-8", 2024y / 6 / 18, L"6/18/2024"},
};

std::vector<ShownDate> casesOfThisLocale()
{
    const char* running = std::getenv("LC_ALL");
    std::vector<ShownDate> cases;
    for (const ShownDate& shown : shownDates)
        if (running != nullptr && shown.locale == running)
            cases.push_back(shown);
    return cases;
}

class DateField : public testing::TestWithParam<ShownDate>
{
};

TEST_P(DateField, ShowsTheWholeDate)
{
    TForm form(description);
    auto& picker = form.control<TDateTimePicker>(L"Picker");
    picker.setDate(GetParam().date);

    EXPECT_EQ(picker.shownText(), GetParam().text);
    HDC dc = GetDC(picker.handle());
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(picker.handle(), WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, GetParam().text.c_str(), static_cast<int>(GetParam().text.size()),
                          &size);
    SelectObject(dc, old);
    ReleaseDC(picker.handle(), dc);
    EXPECT_GT(size.cx, 0);
    EXPECT_LE(size.cx, picker.textRoom());
    EXPECT_LT(picker.textRoom(), 90);
}

INSTANTIATE_TEST_SUITE_P(ThisLocale, DateField, testing::ValuesIn(casesOfThisLocale()),
                         [](const testing::TestParamInfo<ShownDate>& info) {
                             const year_month_day d = info.param.date;
                             return "Year" + std::to_string(static_cast<int>(d.year())) + "Month" +
                                    std::to_string(static_cast<unsigned>(d.month())) + "Day" +
                                    std::to_string(static_cast<unsigned>(d.day()));
                         });

} // namespace
