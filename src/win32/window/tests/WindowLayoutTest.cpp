// The window as it opens: every described control where the description puts it, as it
// describes it, and in the state it starts in.
#include "AsciiText.h"
#include "RunningUpgrader.h"
#include "Unit1Form.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono;

// Starts one program for a whole suite and shares it among the tests, which saves a start for each
// control. The tests may therefore only look at the window: a change made by one would be seen by
// those after it. Each suite built on a derived fixture runs the set-up again and so gets a
// program of its own.
class OpenWindow : public testing::Test
{
protected:
    static void SetUpTestSuite() { upgrader = new RunningUpgrader(L""); }
    static void TearDownTestSuite()
    {
        delete upgrader;
        upgrader = nullptr;
    }

    // Static, because GoogleTest makes a new fixture object for each test, while the program has
    // to outlive them all.
    static RunningUpgrader* upgrader;
};
RunningUpgrader* OpenWindow::upgrader = nullptr;

std::wstring className(HWND window)
{
    // Zeroed, so that a failed call yields an empty name, which matches no expected class. Names
    // of more than 63 characters would be cut off.
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Group boxes, push buttons and check boxes share one system class and differ only in their style
// bits, so this check alone cannot tell them apart.
const wchar_t* windowClassOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Panel:
        return L"TPanel";
    case ControlKind::GroupBox:
    case ControlKind::Button:
    case ControlKind::CheckBox:
        return L"Button";
    case ControlKind::Label:
        return L"Static";
    case ControlKind::Edit:
        return L"Edit";
    case ControlKind::ComboBox:
    case ControlKind::FlatComboBox:
        return L"ComboBox";
    case ControlKind::DateTimePicker:
        return L"SysDateTimePick32";
    }
    // Reached only by a kind without a case above; the empty name then makes the comparison fail.
    return L"";
}

// For the other kinds the window text is content or is not compared; InitialTexts covers the
// content of edits and combo boxes.
bool hasCaption(ControlKind kind)
{
    return kind == ControlKind::Label || kind == ControlKind::Button ||
           kind == ControlKind::CheckBox || kind == ControlKind::GroupBox;
}

// Copies character by character, which works for ASCII names only. GoogleTest also needs them to
// be distinct and free of punctuation.
std::string nameOf(const testing::TestParamInfo<int>& info)
{
    const std::wstring name = Unit1Form.controls[info.param].name;
    return {name.begin(), name.end()};
}

// Each described control, by its place in the description.
class EachControl : public OpenWindow, public testing::WithParamInterface<int>
{
protected:
    const ControlDescription& described() const { return Unit1Form.controls[GetParam()]; }
    // The same index picks the description and the window, so both lists must be in the same
    // order. An index with no window throws and fails the test.
    HWND window() const { return upgrader->controls().at(GetParam()); }
};

TEST_P(EachControl, IsTheDescribedKindOfWindowWithItsCaption)
{
    EXPECT_EQ(className(window()), windowClassOf(described().kind));
    if (hasCaption(described().kind)) {
        EXPECT_EQ(windowText(window()), described().caption);
    }
}

TEST_P(EachControl, SitsWhereTheDescriptionPutsIt)
{
    const RECT r = upgrader->boundsInParent(window());
    const Bounds& b = described().bounds;
    EXPECT_EQ(r.left, b.left);
    EXPECT_EQ(r.top, b.top);
    // A RECT's right and bottom edges lie just outside the window, so the difference is the width
    // with nothing to add.
    EXPECT_EQ(r.right - r.left, b.width);
    EXPECT_EQ(r.bottom - r.top, b.height);
}

TEST_P(EachControl, StartsEnabledVisibleAndFocusableAsDescribed)
{
    const LONG style = GetWindowLongW(window(), GWL_STYLE);
    EXPECT_EQ(IsWindowEnabled(window()) != FALSE, described().enabled);
    // Reads the control's own style bit, because IsWindowVisible would also depend on the
    // visibility of its parents.
    EXPECT_EQ((style & WS_VISIBLE) != 0, described().visible);
    EXPECT_EQ((style & WS_TABSTOP) != 0, described().tabStop);
}

// The end of the range is excluded, so the indexes run from 0 to size - 1.
INSTANTIATE_TEST_SUITE_P(UnitForm, EachControl,
                         testing::Range(0, static_cast<int>(Unit1Form.controls.size())), nameOf);

TEST_F(OpenWindow, HasAWindowForEveryDescribedControl)
{
    // The tests for each control visit only described indexes, so a surplus window would be
    // noticed only here.
    EXPECT_EQ(upgrader->controls().size(), Unit1Form.controls.size());
}

TEST_F(OpenWindow, IsAFixedSizeWindowCentredOnTheScreen)
{
    const HWND form = upgrader->form();
    EXPECT_EQ(windowText(form), L"版本升级器---Tesmarin");
    RECT client;
    GetClientRect(form, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    EXPECT_EQ(client.right, 586);
    EXPECT_EQ(client.bottom, 368);

    const LONG style = GetWindowLongW(form, GWL_STYLE);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);

    RECT frame;
    GetWindowRect(form, &frame);
    // One pixel of slack for integer halves: on a screen 1920 wide, a frame 593 wide placed at 663
    // ends at 1256, and 1919 / 2 gives 959 against 960.
    EXPECT_NEAR((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}

TEST_F(OpenWindow, HasNoDefaultButton)
{
    // The high word of the reply is DC_HASDEFID only if the dialog has a default button.
    EXPECT_NE(HIWORD(SendMessageW(upgrader->form(), DM_GETDEFID, 0, 0)), DC_HASDEFID);
    int buttons = 0;
    for (std::size_t i = 0; i < Unit1Form.controls.size(); ++i) {
        if (Unit1Form.controls[i].kind != ControlKind::Button)
            continue;
        ++buttons;
        const LONG style = GetWindowLongW(upgrader->controls().at(i), GWL_STYLE);
        // A button can also be made the default by its style alone, as BS_DEFPUSHBUTTON, which the
        // mask brings out.
        EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
    }
    // Keeps the loop from passing by finding no buttons.
    EXPECT_EQ(buttons, 3);
}

TEST_F(OpenWindow, StartsWithTheFocusInTheKeyNumberField)
{
    // The Tab walk in WindowCommandsTest.cpp counts on this starting point.
    EXPECT_EQ(upgrader->focus(), upgrader->control(L"Edit2"));
}

// Screen readers name a field after the window created right before it, so each label comes
// right before its field; and as the label lies above the field, it must not reach into it.
TEST_F(OpenWindow, CreatesEachLabelRightBeforeItsFieldAndClearOfIt)
{
    int labels = 0;
    for (std::size_t i = 0; i < Unit1Form.controls.size(); ++i) {
        const ControlDescription& d = Unit1Form.controls[i];
        if (d.kind != ControlKind::Label)
            continue;
        ++labels;
        SCOPED_TRACE(std::string(d.name, d.name + wcslen(d.name)));
        const HWND label = upgrader->controls().at(i);
        const HWND field = upgrader->control(d.labelFor);
        // GW_HWNDPREV gives the sibling just before the field in the z-order, which stands here
        // for the order of creation.
        EXPECT_EQ(GetWindow(field, GW_HWNDPREV), label);
        const RECT a = upgrader->boundsInParent(label);
        const RECT b = upgrader->boundsInParent(field);
        RECT overlap;
        // Rectangles that merely touch do not intersect: a label ending at 40 and a field starting
        // at 40 pass.
        EXPECT_FALSE(IntersectRect(&overlap, &a, &b));
    }
    EXPECT_EQ(labels, 8);
}

// What a control shows before any key is read. An itemIndex of -1 means that nothing is selected,
// while 0 selects the first item.
struct InitialText
{
    const wchar_t* control;
    const wchar_t* text;
    int itemIndex; // -1 as well for a control that has no items
};

// GoogleTest prints a case by this rather than by its bytes.
void PrintTo(const InitialText& initial, std::ostream* out)
{
    *out << asciiText(initial.control);
}

class InitialTexts : public OpenWindow, public testing::WithParamInterface<InitialText>
{
};

TEST_P(InitialTexts, ShowTheFormsInitialContent)
{
    const InitialText& expected = GetParam();
    EXPECT_EQ(upgrader->text(expected.control), expected.text);
    // Only combo boxes are asked for a selection; the -1 given for the edits is never compared.
    if (className(upgrader->control(expected.control)) == L"ComboBox") {
        EXPECT_EQ(upgrader->itemIndex(expected.control), expected.itemIndex);
    }
}

INSTANTIATE_TEST_SUITE_P(UnitForm, InitialTexts,
                         testing::Values(InitialText{L"Edit2", L"", -1},
                                         InitialText{L"Edit10", L"", -1},
                                         InitialText{L"FlatComboBox1", L"", -1},
                                         InitialText{L"FlatComboBox2", L"", -1},
                                         InitialText{L"FlatComboBox3", L"非会员", 0},
                                         InitialText{L"FlatComboBox4", L"不应用", 0},
                                         InitialText{L"FlatComboBox5", L"买断", 0}));

TEST_F(OpenWindow, ListsEveryDescribedItemInOrder)
{
    for (const ControlDescription& d : Unit1Form.controls) {
        if (d.items.empty())
            continue;
        SCOPED_TRACE(std::string(d.name, d.name + wcslen(d.name)));
        // Ends the test on a wrong count, so that the loop does not ask for items that are not
        // there.
        ASSERT_EQ(upgrader->itemCount(d.name), static_cast<int>(d.items.size()));
        for (std::size_t i = 0; i < d.items.size(); ++i)
            EXPECT_EQ(upgrader->item(d.name, static_cast<int>(i)), d.items[i]);
    }
    // Written out as a number, so that an item lost from the description and the window alike is
    // still noticed.
    EXPECT_EQ(upgrader->itemCount(L"FlatComboBox1"), 54);
}

TEST_F(OpenWindow, ShowsTheInitialDateInTheUsersShortDateFormat)
{
    // Checks the date as a value, apart from the way the locale writes it.
    EXPECT_EQ(upgrader->date(L"datatime"), 2003y / July / 5d);
    // The tests run under a simplified-Chinese locale, whose short date is yyyy/M/d.
    EXPECT_EQ(upgrader->text(L"datatime"), L"2003/7/5");
}

// Holds only as long as no test sharing this window ticks a box.
TEST_F(OpenWindow, StartsWithEveryCheckBoxClear)
{
    for (const ControlDescription& d : Unit1Form.controls) {
        if (d.kind == ControlKind::CheckBox) {
            EXPECT_FALSE(upgrader->checked(d.name)) << std::string(d.name, d.name + wcslen(d.name));
        }
    }
}

struct EditField
{
    const wchar_t* control;
    // In characters, as EM_GETLIMITTEXT reports it.
    int limit;
};

void PrintTo(const EditField& field, std::ostream* out)
{
    *out << asciiText(field.control);
}

class EditFields : public OpenWindow, public testing::WithParamInterface<EditField>
{
};

TEST_P(EditFields, AreFlatReadOnlyAndLimitedAsDescribed)
{
    const HWND edit = upgrader->control(GetParam().control);
    const LONG style = GetWindowLongW(edit, GWL_STYLE);
    // Read-only keeps the user from typing, while the program can still fill the field.
    EXPECT_NE(style & ES_READONLY, 0);
    // No sunken edge; the one-pixel border cannot be seen from outside, as the edit control
    // takes WS_BORDER out of its style and draws the border itself.
    EXPECT_EQ(GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), GetParam().limit);
}

// Edit10 takes six characters, which XM0815 in the cancel test fills exactly.
INSTANTIATE_TEST_SUITE_P(UnitForm, EditFields,
                         testing::Values(EditField{L"Edit2", 0x7FFFFFFE}, EditField{L"Edit10", 6}));

} // namespace
