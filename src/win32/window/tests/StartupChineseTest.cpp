#include "RunningUpgrader.h"
#include "StartedProgram.h"
#include "Unit1Form.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// The start-up's answers for a user whose language is Chinese: run in a Chinese Wine prefix,
// where the user's UI language is Chinese.

namespace {

struct ChineseAnswer
{
    const char* name;
    const wchar_t* arguments;
    const wchar_t* text; // part of what the box says
    DWORD exitCode;
};

void PrintTo(const ChineseAnswer& c, std::ostream* os)
{
    *os << c.name;
}

class ChineseAnswers : public ::testing::TestWithParam<ChineseAnswer>
{
};

TEST_P(ChineseAnswers, AreShownInChineseUnderTheWindowsTitle)
{
    const ChineseAnswer& c = GetParam();
    StartedProgram program(c.arguments);

    const HWND box = messageBoxOf(program.processId());
    ASSERT_NE(box, nullptr);
    const std::wstring texts = textsOf(box);
    EXPECT_NE(texts.find(c.text), std::wstring::npos);
    EXPECT_EQ(windowText(box), Unit1Form.caption);
    SendMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(program.exitCode(), c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ChineseAnswers,
    ::testing::Values(
        ChineseAnswer{"HelpUsage", L"--help", L"\u7528\u6cd5\uff1atesmarin-upgrader.exe", 0},
        // 选项优先于环境变量，驱动优先于映像。: one paragraph, one line.
        ChineseAnswer{"HelpOneOptionALine", L"--help",
                      L"\n--help\uff1a\u663e\u793a\u6b64\u5e2e\u52a9\u5e76\u9000\u51fa\n", 0},
        // 多余的参数 ""
        ChineseAnswer{"EmptyArgument", L"\"\"", L"\u591a\u4f59\u7684\u53c2\u6570 \"\"", 2},
        // 未知的选项 "--kye"
        ChineseAnswer{"UnknownOption", L"--kye", L"\u672a\u77e5\u7684\u9009\u9879 \"--kye\"", 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
