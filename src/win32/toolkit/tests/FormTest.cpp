// The form and its controls in this process, built from small descriptions written here: every
// name a description uses must resolve, and the controls behave as the window relies on.
#include "CaseNames.h"
#include "TApplication.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TDateTimePicker.h"
#include "TForm.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono;

// Items 1 and 2 differ only in case, so a search that ignores case would select the wrong one for
// "Beta".
const wchar_t* const items[] = {L"Alpha", L"beta", L"Beta"};

const ControlDescription controls[] = {
    {.kind = ControlKind::Button, .name = L"Go", .bounds = {10, 10, 60, 25}, .caption = L"Go"},
    {.kind = ControlKind::ComboBox,
     .name = L"Box",
     .bounds = {10, 40, 120, 20},
     .items = items,
     .itemHeight = 12},
    {.kind = ControlKind::DateTimePicker,
     .name = L"Picker",
     .bounds = {10, 70, 120, 20},
     .date = CalendarDate{2003, 7, 5}},
};

// The result refers to the caller's connections without copying them, so the array must live as
// long as any form built from it.
FormDescription formWith(std::span<const Connection> connections)
{
    return {.className = L"TestForm",
            .caption = L"test",
            .clientWidth = 200,
            .clientHeight = 100,
            .fontFace = L"宋体",
            .fontHeight = -12,
            .charset = GB2312_CHARSET,
            .resizable = false,
            .controls = controls,
            .connections = connections};
}

const TApplication application; // the common controls, loaded once for all cases

// One connection that cannot be bound, with the word the error has to contain so that the faulty
// entry can be found.
struct Unresolved
{
    const char* name;
    Connection connection;
    const char* named; // what the error must name
};

// GoogleTest prints a case by this rather than by its bytes.
void PrintTo(const Unresolved& unresolved, std::ostream* out)
{
    *out << unresolved.name;
}

class UnresolvedBinding : public testing::TestWithParam<Unresolved>
{
};

// The form itself builds without trouble; it is bind that must throw, and its message must contain
// the name at fault.
TEST_P(UnresolvedBinding, StopsTheFormAndSaysWhich)
{
    const Connection connections[] = {GetParam().connection};
    const FormDescription description = formWith(connections);
    TForm form(description);
    // Both kinds of handler are offered, so a connection can fail over the kind of its handler as
    // well as over a name.
    const NamedHandler handlers[] = {
        {L"Run", Handler([] {})},
        {L"Closing", CloseHandler([](TCloseAction&) {})},
    };
    try {
        form.bind(handlers);
        FAIL() << "the binding was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().named), std::string::npos)
            << error.what();
    }
}

// Each row has a single fault and is otherwise valid. In the last one, Box and Run both exist, but
// Show is an event of the form and not of a combo box.
INSTANTIATE_TEST_SUITE_P(
    Names, UnresolvedBinding,
    testing::Values(
        Unresolved{"unknown_handler", {L"Go", FormEvent::Click, L"Walk"}, "Walk"},
        Unresolved{"unknown_sender", {L"Stop", FormEvent::Click, L"Run"}, "Stop"},
        Unresolved{"event_the_control_lacks", {L"Go", FormEvent::Change, L"Run"}, "Go"},
        Unresolved{"handler_of_another_kind", {L"Go", FormEvent::Click, L"Closing"}, "Closing"},
        Unresolved{"form_event_of_a_control", {L"Box", FormEvent::Show, L"Run"}, "Box"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormControls, AreFoundByNameAndKind)
{
    const FormDescription description = formWith({});
    TForm form(description);
    EXPECT_NO_THROW(form.control<TButton>(L"Go"));
    // Go is there, but as a button; asking for it as another kind fails just as asking for a
    // missing name does.
    EXPECT_THROW(form.control<TComboBox>(L"Go"), std::invalid_argument);
    EXPECT_THROW(form.control<TButton>(L"Gone"), std::invalid_argument);
}

// A form destroyed with its object, built or not, leaves no window and no quit message behind:
// the message box that says why a window could not be built would close at once on one.
bool quitPosted()
{
    MSG quit;
    // The message is taken off the queue, so a call both answers and clears; the loops in the
    // tests below use this to start from an empty queue.
    return PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

// Fails in its own constructor, after the TForm part is complete with its window and controls. The
// destructor that then runs is TForm's, which has to take the window down.
class FormThatCannotBeBuilt : public TForm
{
public:
    explicit FormThatCannotBeBuilt(const FormDescription& description) : TForm(description)
    {
        control<TButton>(L"Missing");
    }
};

const ControlDescription unknownControl[] = {
    {.kind = static_cast<ControlKind>(-1), .name = L"Unknown", .bounds = {10, 10, 60, 25}},
};

TEST(FormDestroyedWithItsObject, EndsNothing)
{
    // A quit message left by an earlier case would otherwise be blamed on this one.
    while (quitPosted()) {
    }
    {
        // The inner scope destroys the form without a call to destroy(), so that its destructor
        // alone is what the check after the scope judges.
        const FormDescription description = formWith({});
        TForm form(description);
        form.show();
    }
    EXPECT_FALSE(quitPosted());
}

TEST(FormDestroyedWithItsObject, WhenTheDerivedWindowFailsLeavesNoWindow)
{
    while (quitPosted()) {
    }
    const FormDescription description = formWith({});
    EXPECT_THROW(FormThatCannotBeBuilt form(description), std::invalid_argument);
    // The search goes by class name and takes any title. The forms in these tests share the class
    // TestForm, so a window left over from an earlier case would show up here as well.
    EXPECT_EQ(FindWindowW(description.className, nullptr), nullptr);
    EXPECT_FALSE(quitPosted());
}

// Here the exception comes out of TForm's own constructor, part way through making the controls,
// so the window must already be gone when the constructor is left.
TEST(FormDestroyedWithItsObject, WhenAControlCannotBeMadeLeavesNoWindow)
{
    while (quitPosted()) {
    }
    FormDescription description = formWith({});
    // Replaced before the form is built, because the constructor makes the controls from the
    // description.
    description.controls = unknownControl;
    EXPECT_THROW(TForm form(description), std::invalid_argument);
    EXPECT_EQ(FindWindowW(description.className, nullptr), nullptr);
    EXPECT_FALSE(quitPosted());
}

// The combo box raises its change event for a new text only, and selects the item that reads
// exactly like it.
struct TextSet
{
    const wchar_t* text;
    // The index of the item expected to be selected, or -1 for none.
    int selected;
};

void PrintTo(const TextSet& set, std::ostream* out)
{
    *out << '"' << asciiText(set.text) << "\" selecting " << set.selected;
}

class ComboBoxText : public testing::TestWithParam<TextSet>
{
};

// Sets the same text twice: the first call must raise one change and the second none, so the count
// stays at 1.
TEST_P(ComboBoxText, SelectsTheExactItemAndRaisesOneChange)
{
    const Connection connections[] = {{L"Box", FormEvent::Change, L"Changed"}};
    const FormDescription description = formWith(connections);
    TForm form(description);
    int changes = 0;
    const NamedHandler handlers[] = {{L"Changed", Handler([&] { ++changes; })}};
    form.bind(handlers);
    auto& box = form.control<TComboBox>(L"Box");

    box.setText(GetParam().text);
    EXPECT_EQ(box.text(), GetParam().text);
    EXPECT_EQ(box.itemIndex(), GetParam().selected);
    EXPECT_EQ(changes, 1);
    box.setText(GetParam().text);
    EXPECT_EQ(changes, 1);
}

// "beta" and "Beta" select items 1 and 2. "BETA" differs in case and "Alpha " by a trailing blank,
// so neither selects an item, yet each still counts as a new text and raises a change.
INSTANTIATE_TEST_SUITE_P(Texts, ComboBoxText,
                         testing::Values(TextSet{L"beta", 1}, TextSet{L"Beta", 2},
                                         TextSet{L"BETA", -1}, TextSet{L"Alpha ", -1}));

TEST(ComboBoxText, ShowsUpToTheFirstNul)
{
    const FormDescription description = formWith({});
    TForm form(description);
    auto& box = form.control<TComboBox>(L"Box");
    // The explicit length of 10 (five letters, the NUL and four more) keeps the NUL and what
    // follows in the string; without it the string would end at "Alpha".
    box.setText(std::wstring(L"Alpha\0junk", 10));
    EXPECT_EQ(box.text(), L"Alpha");
    // The item is matched against the text as cut at the NUL, so Alpha, item 0, is selected.
    EXPECT_EQ(box.itemIndex(), 0);
}

class PickerDates : public testing::TestWithParam<year_month_day>
{
};

// The picker starts with the description's date, 2003-07-05. A refused date must throw and leave
// that one in place, not clear it or move it to the nearest valid day.
TEST_P(PickerDates, OutsideTheRangeAreRefusedAndTheDateStays)
{
    const FormDescription description = formWith({});
    TForm form(description);
    auto& picker = form.control<TDateTimePicker>(L"Picker");
    ASSERT_EQ(picker.date(), 2003y / July / 5d);
    EXPECT_THROW(picker.setDate(GetParam()), std::out_of_range);
    EXPECT_EQ(picker.date(), 2003y / July / 5d);
}

// The first two dates lie before 1601-01-01. The third is no date at all, since 2023 is not a leap
// year.
INSTANTIATE_TEST_SUITE_P(Dates, PickerDates,
                         testing::Values(1600y / December / 31d, 1y / January / 1d,
                                         2023y / February / 29d));

TEST(PickerDates, AtTheLastDayOfTheRangeIsShown)
{
    const FormDescription description = formWith({});
    TForm form(description);
    auto& picker = form.control<TDateTimePicker>(L"Picker");
    // The end of the range is itself a valid date, so this must neither throw nor be changed.
    picker.setDate(9999y / December / 31d);
    EXPECT_EQ(picker.date(), 9999y / December / 31d);
}

// The common controls take 1601-01-01 as their first day; Wine's calendar begins on 1752-09-14.
// Either way the picker never shows another date than the one it was given.
TEST(PickerDates, AtTheFirstDayOfTheRangeIsShownOrRefused)
{
    const FormDescription description = formWith({});
    TForm form(description);
    auto& picker = form.control<TDateTimePicker>(L"Picker");
    try {
        picker.setDate(1601y / January / 1d);
        // Reached only if the date was accepted, and then it must read back unchanged.
        EXPECT_EQ(picker.date(), 1601y / January / 1d);
    } catch (const std::out_of_range&) {
        // After a refusal the picker must still hold the date from its description.
        EXPECT_EQ(picker.date(), 2003y / July / 5d);
    }
}

} // namespace
