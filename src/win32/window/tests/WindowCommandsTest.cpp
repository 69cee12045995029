// The window's commands and keyboard: cancel, exit, the close box, the tab order, and an error
// that escapes a handler.
#include "EditionTable.h"
#include "KeyImageFile.h"
#include "RunningUpgrader.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// Turns the literals into std::wstring, so that comparing two such lists compares the text and not
// the addresses of the literals.
std::vector<std::wstring> names(std::initializer_list<const wchar_t*> list)
{
    // The iterators point to pointers, from which no std::wstring can be made, so the braces pick
    // the vector's range constructor.
    return {list.begin(), list.end()};
}

// The focus stops of the window as it opens, from the key-number field on.
const std::vector<std::wstring> tabOrder =
    names({L"CheckBox4", L"CheckBox5", L"CheckBox6", L"CheckBox7", L"CheckBox8", L"CheckBox9",
           L"CheckBox10", L"CheckBox11", L"CheckBox12", L"CheckBox13", L"Edit10", L"Button1",
           L"BitBtn2", L"BitBtn1", L"Edit2"});

// Finds the name by looking up each known control and comparing handles. A focus stop added to
// tabOrder must be added here too, or it comes back as "(another window)" and the walks below
// fail.
std::wstring nameOf(const RunningUpgrader& upgrader, HWND window)
{
    for (const wchar_t* name :
         {L"Edit2", L"Edit10", L"Button1", L"BitBtn2", L"BitBtn1", L"CheckBox4", L"CheckBox5",
          L"CheckBox6", L"CheckBox7", L"CheckBox8", L"CheckBox9", L"CheckBox10", L"CheckBox11",
          L"CheckBox12", L"CheckBox13"}) {
        if (upgrader.control(name) == window)
            return name;
    }
    return L"(another window)";
}

// Presses Tab in the program, as the keyboard would, and waits for the focus to move.
HWND pressTab(const RunningUpgrader& upgrader)
{
    const HWND from = upgrader.focus();
    // Posted, so that the key passes through the program's message queue like a typed one; a sent
    // message would go straight to the window procedure. The last argument holds repeat count 1
    // and scan code 0x0F, and the key-up adds the two top bits that mark a release.
    PostMessageW(from, WM_KEYDOWN, VK_TAB, 0x000F0001);
    PostMessageW(from, WM_KEYUP, VK_TAB, 0xC00F0001);
    // If the focus stays put, the old window is returned, and the walk shows the same name twice
    // instead of hanging.
    waitFor([&] { return upgrader.focus() != from; }, seconds(10));
    return upgrader.focus();
}

TEST(TabOrder, WalksTheFocusStopsAndWrapsAround)
{
    RunningUpgrader upgrader(L"");
    std::vector<std::wstring> walked;
    // The walk starts in Edit2, which is the last entry of tabOrder, so the fifteenth press has to
    // wrap around to it.
    for (std::size_t i = 0; i < tabOrder.size(); ++i)
        walked.push_back(nameOf(upgrader, pressTab(upgrader)));
    EXPECT_EQ(walked, tabOrder);
}

TEST(TabOrder, BackwardsIsTheReverse)
{
    RunningUpgrader upgrader(L"");
    std::vector<std::wstring> walked;
    HWND at = upgrader.control(L"Edit2");
    for (std::size_t i = 0; i < tabOrder.size(); ++i) {
        // Asks the dialog manager for the previous stop without pressing a key, so the focus
        // itself stays where it is.
        at = GetNextDlgTabItem(upgrader.form(), at, TRUE);
        walked.push_back(nameOf(upgrader, at));
    }
    // Reversed, tabOrder begins with Edit2, the starting point. The + 1 skips it, so the list runs
    // from BitBtn1 back to CheckBox4, and Edit2 is added as the stop after the wrap.
    std::vector<std::wstring> expected(tabOrder.rbegin() + 1, tabOrder.rend());
    expected.push_back(L"Edit2");
    EXPECT_EQ(walked, expected);
}

TEST(TabOrder, PassesOverTheSmsPackTheEditionHides)
{
    const Edition* sms = nullptr;
    for (const Edition& e : editionTable) {
        if (e.item == smsEdition)
            sms = &e;
    }
    // Stops the test here if the table has no such edition, as the next line dereferences the
    // pointer.
    ASSERT_NE(sms, nullptr);
    const KeyImageFile image(KeyImage().put(FieldGroup::ProductCode, sms->code));
    RunningUpgrader upgrader(image.path());
    upgrader.click(L"Button1");
    // The check below rests on this: GetNextDlgTabItem passes over hidden controls, so a visible
    // CheckBox10 would be the answer instead of CheckBox11.
    ASSERT_FALSE(upgrader.visible(L"CheckBox10"));
    EXPECT_EQ(GetNextDlgTabItem(upgrader.form(), upgrader.control(L"CheckBox9"), FALSE),
              upgrader.control(L"CheckBox11"));
}

TEST(Cancel, EmptiesOnlyTheKeyNumber)
{
    RunningUpgrader upgrader(programPath(L"TESMARIN_SAMPLE_KEY"));
    // The read must come before the cancel. It moves the fields off their opening values, for
    // instance the date from 2003-07-05 to 2024-06-18 and FlatComboBox5 from item 0 to 1, so a
    // cancel that reset them would show.
    upgrader.click(L"Button1");
    upgrader.click(L"BitBtn2");
    EXPECT_EQ(upgrader.text(L"Edit2"), L"");
    EXPECT_EQ(upgrader.text(L"FlatComboBox1"), L"医药经营管理 标准版");
    EXPECT_EQ(upgrader.text(L"Edit10"), L"XM0815");
    EXPECT_EQ(upgrader.itemIndex(L"FlatComboBox5"), 1);
    EXPECT_TRUE(upgrader.checked(L"CheckBox13"));
    EXPECT_EQ(upgrader.date(L"datatime"), 2024y / June / 18d);
}

TEST(PackCheckBoxes, TakeTheOperatorsTickUntilTheNextRead)
{
    // With a pack field of zeros the read leaves CheckBox6 clear, so the tick can come only from
    // the click, and the read has something to undo.
    const KeyImageFile image(KeyImage().put(FieldGroup::Packs, "0000000000"));
    RunningUpgrader upgrader(image.path());
    upgrader.click(L"CheckBox6");
    EXPECT_TRUE(upgrader.checked(L"CheckBox6"));
    EXPECT_FALSE(upgrader.checked(L"CheckBox5"));
    upgrader.click(L"Button1");
    EXPECT_FALSE(upgrader.checked(L"CheckBox6"));
}

// Ways to end the program, each of which ends it with exit code 0.
struct Ending
{
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    void (*end)(const RunningUpgrader&);
};

// GoogleTest prints a case by this rather than by its bytes.
void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

// Holds no shared program, unlike a fixture for read-only checks, because each case ends the one
// it starts.
class Endings : public testing::TestWithParam<Ending>
{
};

TEST_P(Endings, EndTheProgramWithExitCodeZero)
{
    RunningUpgrader upgrader(L"");
    GetParam().end(upgrader);
    EXPECT_EQ(upgrader.exitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Window, Endings,
    testing::Values(Ending{"exit_button",
                           [](const RunningUpgrader& u) { u.postClick(L"BitBtn1"); }},
                    Ending{"close_box",
                           [](const RunningUpgrader& u) {
                               // The command that Windows itself sends when the close box is
                               // clicked.
                               PostMessageW(u.form(), WM_SYSCOMMAND, SC_CLOSE, 0);
                           }},
                    Ending{"exit_button_after_a_read",
                           [](const RunningUpgrader& u) {
                               u.click(L"Button1");
                               u.postClick(L"BitBtn1");
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EscapingError, IsShownInAMessageBoxAndTheWindowGoesOn)
{
    RunningUpgrader upgrader(L"", programPath(L"TESMARIN_FAULTY_UPGRADER"));
    // Posted, because the message box keeps the handler from returning until it is dismissed, and
    // a call that waited for the handler would wait as long.
    upgrader.postClick(L"Button1");
    const HWND box = messageBoxOf(upgrader.processId());
    ASSERT_NE(box, nullptr);
    EXPECT_NE(textsOf(box).find(L"钥匙驱动出错 (the key driver failed)"), std::wstring::npos)
        << "the box says: " << std::string(textsOf(box).begin(), textsOf(box).end());
    EXPECT_EQ(GetWindow(box, GW_OWNER), upgrader.form());

    // Gives the box the command its OK button would send.
    SendMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(box); }));
    // Cancel needs some text to remove. A read-only edit control refuses typing but still accepts
    // WM_SETTEXT.
    SendMessageW(upgrader.control(L"Edit2"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"));
    upgrader.click(L"BitBtn2");
    EXPECT_EQ(upgrader.text(L"Edit2"), L"");
    upgrader.postClick(L"BitBtn1");
    EXPECT_EQ(upgrader.exitCode(), 0u);
}

} // namespace
