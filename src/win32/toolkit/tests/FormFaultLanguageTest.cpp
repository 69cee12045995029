// Built once for each language and run under a locale of it: what stops a window from being
// built, and what the date picker refuses, is said in the user's language, since the program
// shows it in a message box as it is.
#include "Language.h"
#include "TApplication.h"
#include "TButton.h"
#include "TDateTimePicker.h"
#include "TForm.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono;

// EXPECTED_LANGUAGE comes from the build and must be the bare name of a Language enumerator, such
// as Chinese.
constexpr Language expectedLanguage = Language::EXPECTED_LANGUAGE;

const ControlDescription controls[] = {
    {.kind = ControlKind::Button, .name = L"Go", .bounds = {10, 10, 60, 25}, .caption = L"Go"},
    {.kind = ControlKind::DateTimePicker,
     .name = L"Picker",
     .bounds = {10, 40, 120, 20},
     .date = CalendarDate{2003, 7, 5}},
};

// The kind is cast from -1 so that the form is handed one it has to refuse while it is being
// built.
const ControlDescription unknownControl[] = {
    {.kind = static_cast<ControlKind>(-1), .name = L"Unknown", .bounds = {10, 10, 60, 25}},
};

// The description refers to the arrays behind both spans without copying them, so they must
// outlive every form built from it. Faults that arise before any binding leave the connections
// empty.
FormDescription formWith(std::span<const ControlDescription> described,
                         std::span<const Connection> connections = {})
{
    return {.className = L"FaultForm",
            .caption = L"test",
            .clientWidth = 200,
            .clientHeight = 100,
            .fontFace = L"宋体",
            .fontHeight = -12,
            .charset = GB2312_CHARSET,
            .resizable = false,
            .controls = described,
            .connections = connections};
}

// Builds a form whose only connection is `connection`, and binds it to a plain handler and a
// close handler.
void bindOne(Connection connection)
{
    // The connections, the description and the form are declared in this order because each refers
    // to the one before it; they are destroyed in reverse.
    const Connection connections[] = {connection};
    const FormDescription description = formWith(controls, connections);
    TForm form(description);
    // The two handlers are different alternatives of NamedHandler's variant, so a connection can
    // name one that exists and still does not fit its event.
    const NamedHandler handlers[] = {
        {L"Run", Handler([] {})},
        {L"Closing", CloseHandler([](TCloseAction&) {})},
    };
    form.bind(handlers);
}

const TApplication application; // the common controls, loaded once for all cases

// `cause` must throw an exception derived from std::exception whose text is exactly `english` or
// `chinese`, whichever the build expects. A message reworded in the program has to be reworded
// here too.
struct Fault
{
    const char* name;
    std::function<void()> cause;
    const char* english;
    const char* chinese;
};

void PrintTo(const Fault& fault, std::ostream* out)
{
    *out << fault.name;
}

class FaultInTheUsersLanguage : public testing::TestWithParam<Fault>
{
};

TEST_P(FaultInTheUsersLanguage, IsSaid)
{
    // Checked first, so that a run under the wrong locale is reported as that and not as a wrong
    // message.
    ASSERT_EQ(userLanguage(), expectedLanguage) << "the locale gives another language";
    const std::string expected =
        expectedLanguage == Language::Chinese ? GetParam().chinese : GetParam().english;
    try {
        GetParam().cause();
        // FAIL records the failure and returns from the test; reaching it means that `cause` came
        // back normally.
        FAIL() << "nothing was thrown";
    } catch (const std::exception& error) {
        // One side is a std::string, so the texts are compared by content and not by address.
        EXPECT_EQ(error.what(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultInTheUsersLanguage,
    testing::Values(Fault{"ControlOfUnknownKind",
                          [] {
                              // The form keeps a reference to its description, so the description
                              // is a named local that outlives it, here and in the cases below.
                              const FormDescription description = formWith(unknownControl);
                              TForm form(description);
                          },
                          "The control Unknown is of a kind the window does not know.",
                          "窗口不认识控件 Unknown 的类型。"},
                    Fault{"ControlMissing",
                          [] {
                              const FormDescription description = formWith(controls);
                              TForm form(description);
                              form.control<TButton>(L"Gone");
                          },
                          "The window has no control named Gone of the kind it expects.",
                          "窗口中没有名为 Gone 且类型符合要求的控件。"},
                    Fault{"ControlOfAnotherKind",
                          [] {
                              const FormDescription description = formWith(controls);
                              TForm form(description);
                              // Go exists but is a button, so the cast to a date picker yields
                              // null and the message is the same as for a missing control.
                              form.control<TDateTimePicker>(L"Go");
                          },
                          "The window has no control named Go of the kind it expects.",
                          "窗口中没有名为 Go 且类型符合要求的控件。"},
                    Fault{"HandlerMissing",
                          [] {
                              // Walk is not among the handlers bindOne offers, while the control
                              // and the event are both valid.
                              bindOne({L"Go", FormEvent::Click, L"Walk"});
                          },
                          "The window has no handler named Walk.",
                          "窗口中没有名为 Walk 的处理函数。"},
                    Fault{"HandlerDoesNotFit",
                          [] {
                              // Closing is offered, but as a CloseHandler, and a click takes a
                              // plain Handler.
                              bindOne({L"Go", FormEvent::Click, L"Closing"});
                          },
                          "The handler Closing does not fit the event of Go.",
                          "处理函数 Closing 与 Go 的事件不相符。"},
                    Fault{"EventMissing",
                          [] {
                              // Run exists and is a plain handler, so the only thing wrong is the
                              // event, which a button does not raise.
                              bindOne({L"Go", FormEvent::Change, L"Run"});
                          },
                          "The control Go raises no such event.", "控件 Go 不会引发这种事件。"},
                    Fault{"DateOutsidePicker",
                          [] {
                              const FormDescription description = formWith(controls);
                              TForm form(description);
                              // This is the day before 1601-01-01, the first day the common
                              // controls take.
                              form.control<TDateTimePicker>(L"Picker").setDate(1600y / December /
                                                                               31d);
                          },
                          "The date is outside the range the date picker can show.",
                          "该日期超出了日期选择器能显示的范围。"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
