/*
 * Checks how the language is chosen from locale variables, using a made-up environment for each
 * case. A row's map stands for the environment, and the test hands languageFromEnvironment() a
 * lookup into that map. The process's own variables are not read, so the result does not depend on
 * the machine or on the order of the cases.
 */
#include "Language.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>

namespace {

struct Setting
{
    const char* name;
    // A name missing here is an unset variable; a name with an empty value is set but empty. Both
    // kinds appear in the table, since the choice has to pass over either one and go on to the
    // next variable.
    std::map<std::string, std::string> variables;
    Language expected;
};

// Shows the case's name in GoogleTest's output instead of the bytes of the struct.
void PrintTo(const Setting& c, std::ostream* os)
{
    *os << c.name;
}

// Each case shows one rule of the order: LANGUAGE first, then LC_ALL, LC_MESSAGES and LANG; an
// empty variable or LANGUAGE entry counts for nothing; any Chinese variant gives Chinese.
const Setting settings[] = {
    {"Nothing", {}, Language::English},
    {"LangChinese", {{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
    {"LangTaiwan", {{"LANG", "zh_TW.UTF-8"}}, Language::Chinese},
    {"LangHongKongBig5", {{"LANG", "zh_HK.BIG5-HKSCS"}}, Language::Chinese},
    {"LangBareZh", {{"LANG", "zh"}}, Language::Chinese},
    {"LangScript", {{"LANG", "zh-Hans"}}, Language::Chinese},
    {"LangModifier", {{"LANG", "zh@stroke"}}, Language::Chinese},
    {"LangUpperCase", {{"LANG", "ZH_CN"}}, Language::Chinese},
    {"LangEnglish", {{"LANG", "en_US.UTF-8"}}, Language::English},
    {"LangGerman", {{"LANG", "de_DE.UTF-8"}}, Language::English},
    {"LangC", {{"LANG", "C"}}, Language::English},
    {"LangPosix", {{"LANG", "POSIX"}}, Language::English},
    {"LangZhuang", {{"LANG", "za_CN.UTF-8"}}, Language::English},
    {"LangStartsWithZhButLonger", {{"LANG", "zha"}}, Language::English},
    {"MessagesOverLang",
     {{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}},
     Language::Chinese},
    {"EnglishMessagesOverChineseLang",
     {{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "zh_CN.UTF-8"}},
     Language::English},
    {"AllOverMessages",
     {{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}},
     Language::English},
    {"ChineseAllOverLang", {{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "C"}}, Language::Chinese},
    {"EmptyAllIsUnset", {{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
    {"OnlyTimeChinese", {{"LC_TIME", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, Language::English},
    {"LanguageOverAll", {{"LANGUAGE", "zh_CN"}, {"LC_ALL", "en_US.UTF-8"}}, Language::Chinese},
    {"EnglishLanguageOverChineseAll",
     {{"LANGUAGE", "en_GB"}, {"LC_ALL", "zh_CN.UTF-8"}},
     Language::English},
    {"LanguageListFirstCounts", {{"LANGUAGE", "en:zh_CN"}}, Language::English},
    {"LanguageListChineseFirst", {{"LANGUAGE", "zh_CN:en_US:en"}}, Language::Chinese},
    {"LanguageEmptyEntriesSkipped", {{"LANGUAGE", "::zh_TW"}}, Language::Chinese},
    {"EmptyLanguageIsUnset", {{"LANGUAGE", ""}, {"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
    {"LanguageOnlyColons", {{"LANGUAGE", ":"}, {"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
};

class LanguageTest : public testing::TestWithParam<Setting>
{
};

// For example, LANGUAGE ":" holds nothing but empty entries, so LANG "zh_CN.UTF-8" decides and
// Chinese is expected. With LANGUAGE "en:zh_CN" the first entry already settles it as English.
TEST_P(LanguageTest, ChosenAsTheUserSetIt)
{
    const Setting& setting = GetParam();
    // The lambda names its return type because its two returns differ, nullopt and std::string,
    // and could not be deduced to one type.
    const Language language =
        languageFromEnvironment([&](const char* name) -> std::optional<std::string> {
            // find() leaves the map as it is, which operator[] would not: that inserts an empty
            // value for a missing name and does not compile on this const map.
            const auto found = setting.variables.find(name);
            if (found == setting.variables.end())
                return std::nullopt;
            return found->second;
        });
    EXPECT_EQ(language, setting.expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, LanguageTest, testing::ValuesIn(settings),
                         [](const testing::TestParamInfo<Setting>& info) {
                             // A new row needs a name no other row has, in letters, digits or
                             // underscores, or GoogleTest refuses the suite.
                             return std::string(info.param.name);
                         });

} // namespace
