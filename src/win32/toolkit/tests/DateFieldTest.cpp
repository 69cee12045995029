// The date field as the window has it, under the locale the program runs in: four-digit years,
// and no digit or separator cut off.
#include "TApplication.h"
#include "TDateTimePicker.h"
#include "TForm.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// The width of 90 is repeated as a number in ShowsTheWholeDate, so the two must change together.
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

// One date and the text the field must show for it under `locale`, which is spelled as LC_ALL
// spells it.
struct ShownDate
{
    std::string locale;
    year_month_day date;
    std::wstring text;
    // Whether the field keeps its drop-down button, or paints its face without it to make room.
    bool button;

    friend void PrintTo(const ShownDate& shown, std::ostream* os)
    {
        *os << shown.locale << ' ' << static_cast<int>(shown.date.year()) << '-'
            << static_cast<unsigned>(shown.date.month()) << '-'
            << static_cast<unsigned>(shown.date.day());
    }
};

// Texts of up to ten characters, such as 31.12.9999, fit beside the button; those of twelve or
// thirteen, such as "2024. 06. 18.", need its room. Rows of one locale must have different dates,
// because the case names are made from the date alone.
const ShownDate shownDates[] = {
    {"zh_CN.UTF-8", 2024y / 6 / 18, L"2024/6/18", true},
    {"zh_CN.UTF-8", 2003y / 7 / 5, L"2003/7/5", true},
    {"en_US.UTF-8", 2024y / 6 / 18, L"6/18/2024", true},
    {"en_US.UTF-8", 9999y / 12 / 31, L"12/31/9999", true},
    {"en_US.UTF-8", 1850y / 1 / 1, L"1/1/1850", true},
    {"de_DE.UTF-8", 2024y / 6 / 18, L"18.6.2024", true},
    {"de_DE.UTF-8", 9999y / 12 / 31, L"31.12.9999", true},
    {"de_DE.UTF-8", 1850y / 1 / 1, L"1.1.1850", true},
    {"hu_HU.UTF-8", 2024y / 6 / 18, L"2024. 06. 18.", false},
    {"hr_HR.UTF-8", 2024y / 6 / 18, L"18. 06. 2024.", false},
    {"sk_SK.UTF-8", 2024y / 6 / 18, L"18.6.2024", true},
    {"bg_BG.UTF-8", 2024y / 6 / 18, L"18.06.2024г.", false},
    {"bg_BG.UTF-8", 1850y / 1 / 1, L"1.01.1850\u202Fг.", false},
    {"C.UTF-8", 2024y / 6 / 18, L"6/18/2024", true},
};

// Picks the rows whose locale equals LC_ALL letter for letter. With LC_ALL unset, or set to a
// locale not in the table, the list is empty.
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

// Sets the date, then measures the expected text in the field's own font and holds the result
// against the room the field reports. That room must also be less than the whole width of the
// field.
TEST_P(DateField, ShowsTheWholeDate)
{
    TForm form(description);
    auto& picker = form.control<TDateTimePicker>(L"Picker");
    picker.setDate(GetParam().date);

    EXPECT_EQ(picker.shownText(), GetParam().text);
    HDC dc = GetDC(picker.handle());
    // A fresh device context has the system font selected, which would give a different width from
    // the one the field draws with.
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(picker.handle(), WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, GetParam().text.c_str(), static_cast<int>(GetParam().text.size()),
                          &size);
    // The field's font must be out of the device context before that is released.
    SelectObject(dc, old);
    ReleaseDC(picker.handle(), dc);
    // A failed measurement leaves the width at zero, which would pass the next check unnoticed.
    EXPECT_GT(size.cx, 0);
    EXPECT_LE(size.cx, picker.textRoom());
    EXPECT_LT(picker.textRoom(), 90);
    EXPECT_EQ(picker.showsDropDownButton(), GetParam().button);
}

// A program that fits a date as the field would, without making one, must find the same room.
TEST(DateFieldRoom, IsWorkedOutAsTheFieldHasIt)
{
    TForm form(description);
    const auto& picker = form.control<TDateTimePicker>(L"Picker");
    const DateFieldRoom made = picker.textRooms();
    const DateFieldRoom worked = TDateTimePicker::textRooms(controls[0]);

    EXPECT_EQ(worked.besideButton, made.besideButton);
    EXPECT_EQ(worked.withoutButton, made.withoutButton);
    // Two equal figures could both be wrong, so their order is checked too: 0 < beside the button
    // < without the button < 90.
    EXPECT_GT(made.besideButton, 0);
    EXPECT_LT(made.besideButton, made.withoutButton);
    EXPECT_LT(made.withoutButton, controls[0].bounds.width);
}

// The tooltip of the field's parent that covers the field, found as a screen reader or a user
// would meet it: a tooltip window owned by the form.
std::wstring tipOver(const TForm& form, HWND field)
{
    // The callback captures nothing and gets a single LPARAM, so the inputs and the result travel
    // together in this struct.
    struct Search
    {
        HWND owner;
        HWND field;
        std::wstring text;
    } search{form.handle(), field, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM context) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(context);
            wchar_t className[64] = {};
            GetClassNameW(window, className, 64);
            // The owner is compared as well as the class, since other forms on this thread may
            // have tooltips of their own.
            if (std::wstring(className) != TOOLTIPS_CLASSW ||
                GetWindow(window, GW_OWNER) != s.owner)
                return TRUE;
            wchar_t text[256] = {};
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            // A tooltip knows a tool by the pair of hwnd and uId, so both must be as they were
            // when the tool was added: the parent window, and the field's handle as the id. If no
            // tool matches, `text` stays empty.
            tool.hwnd = GetParent(s.field);
            tool.uId = reinterpret_cast<UINT_PTR>(s.field);
            tool.lpszText = text;
            SendMessageW(window, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
            s.text = text;
            // TRUE carries on with the next window and FALSE ends the search, so it stops at the
            // first tooltip that has a text for the field.
            return s.text.empty();
        },
        reinterpret_cast<LPARAM>(&search));
    return search.text;
}

// The tip must be exactly the long date Windows gives for the user's locale, which is why the
// expected text is made here rather than listed in the table.
TEST_P(DateField, TipGivesTheLongDate)
{
    TForm form(description);
    auto& picker = form.control<TDateTimePicker>(L"Picker");
    picker.setDate(GetParam().date);

    const year_month_day date = GetParam().date;
    // The day of the week stays zero; GetDateFormatEx works it out from the date.
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(static_cast<int>(date.year()));
    time.wMonth = static_cast<WORD>(static_cast<unsigned>(date.month()));
    time.wDay = static_cast<WORD>(static_cast<unsigned>(date.day()));
    wchar_t full[128] = {};
    ASSERT_GT(GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_LONGDATE, &time, nullptr, full, 128,
                              nullptr),
              0);
    const std::wstring tip = tipOver(form, picker.handle());
    EXPECT_EQ(tip, full);
    // A long-date format with a two-digit year would pass the comparison above, so the full year,
    // 2024 for example, is looked for separately.
    EXPECT_NE(tip.find(std::to_wstring(static_cast<int>(GetParam().date.year()))),
              std::wstring::npos);
}

// GoogleTest wants unique names without punctuation, so 2024-06-18 becomes Year2024Month6Day18.
// The locale can be left out because one run has the rows of one locale only.
INSTANTIATE_TEST_SUITE_P(ThisLocale, DateField, testing::ValuesIn(casesOfThisLocale()),
                         [](const testing::TestParamInfo<ShownDate>& info) {
                             const year_month_day d = info.param.date;
                             return "Year" + std::to_string(static_cast<int>(d.year())) + "Month" +
                                    std::to_string(static_cast<unsigned>(d.month())) + "Day" +
                                    std::to_string(static_cast<unsigned>(d.day()));
                         });

} // namespace
