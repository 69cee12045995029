#pragma once

#include "DateConversion.h"

#include <string_view>

// The short-date format made of a platform's settings: `format` in Windows' or Qt's notation
// (e.g. "yyyy/M/d", "dd.MM.yy", "yyyy年M月d日") and `separatorSetting`, the date separator
// setting where the platform keeps one apart from the format (empty where it keeps none).
//
// The separator is the first character of the setting that is no direction mark (right-to-left
// locales put one beside each separator), as the runtime the program was first written for took
// it. With no such character it is the format's first character that is neither an ASCII letter
// (the date's pictures), a quote (around literal text) nor a direction mark: any other character,
// 年 in "yyyy年M月d日" as much as '/' or '.', is what Windows itself reports as the separator of
// such a format. Failing that it is '/', the most widespread date separator.
ShortDateFormat shortDateFormat(std::u16string_view format, std::u16string_view separatorSetting);
