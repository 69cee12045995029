// The date the command line shows against the window's own date field, made from the window's
// form at its size and in its face, under the locale the program runs in.
#include "ReaderPlatform.h"
#include "TApplication.h"
#include "TDateTimePicker.h"
#include "TForm.h"
#include "Unit1Form.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono;

const TApplication application; // the common controls, loaded once for all cases

// Numbers of one digit and of two, which some fields narrow and some do not, in years the
// picker takes under Wine too.
const year_month_day dates[] = {2024y / 12 / 28, 2024y / 6 / 18, 1850y / 1 / 1, 9999y / 9 / 9,
                                2003y / 7 / 5};

class ReaderShownDate : public testing::TestWithParam<year_month_day>
{
};

TEST_P(ReaderShownDate, IsWhatTheWindowsFieldShows)
{
    TForm window(Unit1Form);
    auto& field = window.control<TDateTimePicker>(L"datatime");
    field.setDate(GetParam());
    const std::wstring shown = field.shownText();

    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shownDate(GetParam()), std::u16string(shown.begin(), shown.end()));
}

INSTANTIATE_TEST_SUITE_P(Dates, ReaderShownDate, testing::ValuesIn(dates),
                         [](const testing::TestParamInfo<year_month_day>& info) {
                             const year_month_day d = info.param;
                             return "Year" + std::to_string(static_cast<int>(d.year())) + "Month" +
                                    std::to_string(static_cast<unsigned>(d.month())) + "Day" +
                                    std::to_string(static_cast<unsigned>(d.day()));
                         });

} // namespace
