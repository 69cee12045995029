// The read button in the real window: every field of the key record reaches its control, and
// the edition shown decides which controls the window offers.
#include "AsciiText.h"
#include "EditionTable.h"
#include "KeyImageFile.h"
#include "RunningUpgrader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;
using namespace std::string_view_literals;

// What a control shows after a read: its text, or its item position, or its check.
struct Shown
{
    const wchar_t* control;
    std::optional<std::wstring> text;
    std::optional<int> itemIndex;
    std::optional<bool> checked;
};

// GoogleTest prints a case by this rather than by its bytes.
void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << asciiText(shown.control);
}

Shown text(const wchar_t* control, const wchar_t* text)
{
    return {control, text, std::nullopt, std::nullopt};
}
Shown item(const wchar_t* control, int index, const wchar_t* text)
{
    return {control, text, index, std::nullopt};
}
Shown check(const wchar_t* control, bool checked)
{
    return {control, std::nullopt, std::nullopt, checked};
}

void expectShown(const RunningUpgrader& upgrader, const Shown& expected)
{
    SCOPED_TRACE(asciiText(expected.control));
    if (expected.text) {
        EXPECT_EQ(upgrader.text(expected.control), *expected.text);
    }
    if (expected.itemIndex) {
        EXPECT_EQ(upgrader.itemIndex(expected.control), *expected.itemIndex);
    }
    if (expected.checked) {
        EXPECT_EQ(upgrader.checked(expected.control), *expected.checked);
    }
}

// The sample key of the repository, read once; each control checked on its own.
class SampleKeyRead : public testing::TestWithParam<Shown>
{
protected:
    static void SetUpTestSuite()
    {
        upgrader = new RunningUpgrader(programPath(L"TESMARIN_SAMPLE_KEY"));
        upgrader->click(L"Button1");
    }
    static void TearDownTestSuite()
    {
        delete upgrader;
        upgrader = nullptr;
    }

    static RunningUpgrader* upgrader;
};
RunningUpgrader* SampleKeyRead::upgrader = nullptr;

TEST_P(SampleKeyRead, ShowsEachFieldInItsControl)
{
    expectShown(*upgrader, GetParam());
}

TEST_F(SampleKeyRead, ShowsTheRecordDate)
{
    EXPECT_EQ(upgrader->date(L"datatime"), 2024y / June / 18d);
}

INSTANTIATE_TEST_SUITE_P(
    SampleKey, SampleKeyRead,
    testing::Values(text(L"Edit2", L" T0417"), item(L"FlatComboBox1", 0, L"医药经营管理 标准版"),
                    text(L"FlatComboBox2", L"网络服务器"), item(L"FlatComboBox3", 1, L"会员"),
                    item(L"FlatComboBox4", 1, L"应用"), check(L"CheckBox1", true),
                    check(L"CheckBox2", true), check(L"CheckBox3", true),
                    text(L"Edit10", L"XM0815"), item(L"FlatComboBox5", 1, L"租赁"),
                    check(L"CheckBox4", true), check(L"CheckBox10", true),
                    check(L"CheckBox13", true)),
    [](const auto& info) { return asciiText(info.param.control); });

TEST(KeyReads, WithoutAKeyShowTheBuffersBlanksAndKeepTheDate)
{
    // A full key first, so that every control shows something other than what no key leaves.
    const KeyImageFile image(fullKeyImage());
    RunningUpgrader upgrader(image.path());
    upgrader.click(L"Button1");
    ASSERT_EQ(upgrader.date(L"datatime"), 2024y / March / 15d);

    // The image is gone: no key attached.
    DeleteFileW(image.path().c_str());
    upgrader.click(L"Button1");
    for (const Shown& expected :
         {text(L"Edit2", L"     "), item(L"FlatComboBox1", -1, L""), text(L"FlatComboBox2", L""),
          item(L"FlatComboBox3", 0, L"非会员"), item(L"FlatComboBox4", 0, L"不应用"),
          check(L"CheckBox1", false), check(L"CheckBox2", false), check(L"CheckBox3", false),
          text(L"Edit10", L"      "), item(L"FlatComboBox5", 0, L"买断"),
          check(L"CheckBox4", false), check(L"CheckBox13", false)})
        expectShown(upgrader, expected);
    EXPECT_EQ(upgrader.date(L"datatime"), 2024y / March / 15d);
}

TEST(KeyReads, ShowAProjectNumberUpToItsFirstNul)
{
    const KeyImageFile image(fullKeyImage().put(FieldGroup::ProjectNumber, "AB\0\0\0\0"sv));
    RunningUpgrader upgrader(image.path());
    upgrader.click(L"Button1");
    EXPECT_EQ(upgrader.text(L"Edit10"), L"AB");
}

// Edition rule: reads of keys naming editions one after the other, and what the window offers
// after the last.
constexpr int unknownEdition = -1;

struct EditionReads
{
    const char* name;
    std::vector<int> items; // item positions of the editions read, in order
    char smsPackFlag;       // the key's SMS pack flag, for every read
    bool gspShown;
    bool smsPackShown;
    bool smsPackChecked;
};

void PrintTo(const EditionReads& reads, std::ostream* out)
{
    *out << reads.name;
}

std::string codeOf(int itemPosition)
{
    for (const Edition& edition : editionTable) {
        if (edition.item == itemPosition && edition.naming == Edition::Naming::Item)
            return std::string(edition.code);
    }
    return "ZZZZZZZZZZZZ99";
}

KeyImage editionKey(int itemPosition, char smsPackFlag)
{
    std::string packs(10, '0');
    packs[6] = smsPackFlag;
    return KeyImage()
        .put(FieldGroup::ProductCode, codeOf(itemPosition))
        .put(FieldGroup::Packs, packs);
}

class EditionRule : public testing::TestWithParam<EditionReads>
{
};

TEST_P(EditionRule, OffersTheControlsOfTheEditionShown)
{
    const EditionReads& reads = GetParam();
    KeyImageFile image;
    RunningUpgrader upgrader(image.path());
    for (int item : reads.items) {
        image.write(editionKey(item, reads.smsPackFlag));
        upgrader.click(L"Button1");
        // The box selects the item it shows, which is what the rule reads.
        EXPECT_EQ(upgrader.itemIndex(L"FlatComboBox1"), item);
    }
    EXPECT_EQ(upgrader.visible(L"Label10"), reads.gspShown);
    EXPECT_EQ(upgrader.visible(L"FlatComboBox4"), reads.gspShown);
    EXPECT_EQ(upgrader.visible(L"CheckBox10"), reads.smsPackShown);
    EXPECT_EQ(upgrader.checked(L"CheckBox10"), reads.smsPackChecked);
}

// The packs are filled after the edition is named, so after a read the SMS pack's check is the
// key's, whatever the rule did to it.
INSTANTIATE_TEST_SUITE_P(
    Editions, EditionRule,
    testing::Values(EditionReads{"first_base_edition", {0}, '0', true, true, false},
                    EditionReads{"last_base_edition", {3}, '0', true, true, false},
                    EditionReads{"first_other_edition", {4}, '0', false, true, false},
                    EditionReads{"last_edition", {53}, '1', false, true, true},
                    EditionReads{
                        "unknown_code_after_base", {0, unknownEdition}, '0', false, true, false},
                    // The box shows no text yet, so clearing it is no change: the rule does
                    // not run.
                    EditionReads{"unknown_code_first", {unknownEdition}, '0', true, true, false},
                    EditionReads{"sms_edition_first", {47}, '0', true, false, false},
                    EditionReads{"sms_edition_after_other", {10, 47}, '1', false, false, true},
                    EditionReads{"sms_edition_after_base", {2, 47}, '0', true, false, false},
                    EditionReads{"base_edition_after_sms", {47, 0}, '1', true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditionText, OfTheShortenedEntrySelectsNoItem)
{
    const Edition& shortened = *std::find_if(editionTable.begin(), editionTable.end(), [](auto& e) {
        return e.naming == Edition::Naming::Shortened;
    });
    const KeyImageFile image(KeyImage().put(FieldGroup::ProductCode, shortened.code));
    RunningUpgrader upgrader(image.path());
    upgrader.click(L"Button1");
    EXPECT_EQ(upgrader.text(L"FlatComboBox1"),
              std::wstring(shortened.text.begin(), shortened.text.end()));
    EXPECT_EQ(upgrader.itemIndex(L"FlatComboBox1"), -1);
    EXPECT_FALSE(upgrader.visible(L"FlatComboBox4"));
}

} // namespace
