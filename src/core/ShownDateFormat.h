#pragma once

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
