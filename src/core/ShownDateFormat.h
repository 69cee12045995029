#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// How a date field writes its date, derived from the user's short date format. Works on the
// notation that Qt and Windows share: runs of d, M and y are the day, the month and the year
// (one or two letters a number, three or four a name for d and M), text between single quotes
// is written as it stands ('' is a quote mark), anything else is written as it stands.

// `format` with every year written with four digits ("dd.MM.yy" becomes "dd.MM.yyyy"), so that
// 1850 and 1950 never look alike. Everything else stays.
std::u16string fourDigitYearFormat(std::u16string_view format);

// The formats a date field tries in turn, the first being fourDigitYearFormat(format), each one
// narrower than the one before or the same: then without padding blanks (blanks beside a
// separator that is no blank; a separator that is only blanks keeps one), then also without
// leading zeros (dd and MM become d and M). The order of the numbers and their separators stay.
std::vector<std::u16string> shownDateFormats(std::u16string_view format);

// `format` with every day and month number written with two digits (d and M become dd and MM):
// the widest its numbers can be. Names, years and literal text stay.
std::u16string twoDigitNumberFormat(std::u16string_view format);

// The room a date field leaves for its text, in pixels: beside its drop-down button, and across
// the whole field once the button is given up.
struct DateFieldRoom
{
    int besideButton = 0;
    int withoutButton = 0;
};

// What a date field's choice of format depends on, besides the date.
struct DateField
{
    DateFieldRoom room;
    // Only a disabled field, which cannot open its calendar, gives its button up for room.
    bool enabled = true;
    // Whether the field lays each number out at its widest while its button shows, as the
    // common controls' picker does (Wine's keeps two digits' room for a day written with one).
    bool widestNumbersBesideButton = false;
};

// The format a date field writes its date in, and whether it keeps its drop-down button.
struct FittedDateFormat
{
    std::u16string format;
    bool dropDownButton = true;
};

// The first of shownDateFormats(shortFormat) whose date fits beside the drop-down button. Where
// none does, an enabled field keeps its button and takes the narrowest; a disabled one gives the
// button up and takes the first that fits the whole field, or else the narrowest. `width` gives
// the pixels the date takes, written in a format.
FittedDateFormat fitDateFormat(std::u16string_view shortFormat, const DateField& field,
                               const std::function<int(std::u16string_view format)>& width);
