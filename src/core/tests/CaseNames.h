#pragma once

#include <cctype>
#include <chrono>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>

// `text` as GoogleTest takes a case's name: letters and digits kept, anything else '_'.
inline std::string caseName(std::string_view text)
{
    std::string name;
    for (const char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// Names each case of a parameterised suite after its `name` member, so that test lists and
// failures show what the case is about rather than the bytes of its parameter.
struct CaseNamed
{
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return caseName(info.param.name);
    }
};

// GoogleTest finds its printers next to the type; without this it prints a date's bytes.
namespace std::chrono {

inline void PrintTo(const year_month_day& date, std::ostream* out)
{
    *out << int(date.year()) << '-' << unsigned(date.month()) << '-' << unsigned(date.day());
}

} // namespace std::chrono
