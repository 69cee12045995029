#include "HostEnding.h"

#include <gtest/gtest.h>

// How a host's end reads, in each language: an exception code's name is the catalogue's, and a
// code it does not name is given alone, without a gap where a name would be.

namespace {

struct EndingCase
{
    const char* name;
    std::uint32_t code; // the process's exit code
    Language language;
    const char* text;
};

void PrintTo(const EndingCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostEndingCode : public testing::TestWithParam<EndingCase>
{
};

TEST_P(HostEndingCode, ReadsInTheLanguage)
{
    EXPECT_EQ(describeExitCode(GetParam().code, GetParam().language), GetParam().text);
}

// STATUS_NO_MEMORY (0xC0000017) is an error code the table does not name; 0x80000004, a
// single step, is below the error codes and reads as a status.
INSTANTIATE_TEST_SUITE_P(
    Codes, HostEndingCode,
    testing::Values(EndingCase{"accessViolationEnglish", 0xC0000005, Language::English,
                               "ended with exception code 0xC0000005 (access violation)"},
                    EndingCase{"accessViolationChinese", 0xC0000005, Language::Chinese,
                               "以异常代码 0xC0000005（访问冲突）结束"},
                    EndingCase{"stackOverflowChinese", 0xC00000FD, Language::Chinese,
                               "以异常代码 0xC00000FD（栈溢出）结束"},
                    EndingCase{"dllNotFoundEnglish", 0xC0000135, Language::English,
                               "ended with exception code 0xC0000135 (a DLL was not found)"},
                    EndingCase{"breakpointChinese", 0x80000003, Language::Chinese,
                               "以异常代码 0x80000003（断点）结束"},
                    EndingCase{"unnamedEnglish", 0xC0000017, Language::English,
                               "ended with exception code 0xC0000017"},
                    EndingCase{"unnamedChinese", 0xC0000017, Language::Chinese,
                               "以异常代码 0xC0000017 结束"},
                    EndingCase{"statusChinese", 3, Language::Chinese, "以状态 3 退出"},
                    EndingCase{"belowTheErrorCodes", 0x80000004, Language::English,
                               "exited with status 2147483652"}),
    [](const testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

} // namespace
