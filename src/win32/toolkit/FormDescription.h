#pragma once

#include <optional>
#include <span>
#include <windows.h>

// A window described as data: what each control is, where it sits and how it starts. The
// window's description is made from its form file at build time, so the Win32 window and the
// window of the other platforms share one layout.

enum class ControlKind
{
    Panel,
    GroupBox,
    Label,
    Edit,
    Button,
    CheckBox,
    ComboBox,
    FlatComboBox,
    DateTimePicker,
};

// Which way a panel's bevel looks: cut into the surface, raised from it, or not drawn.
enum class Bevel
{
    None,
    Lowered,
    Raised,
};

struct Bounds
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct CalendarDate
{
    int year = 0;
    int month = 0;
    int day = 0;
};

struct ControlDescription
{
    ControlKind kind = ControlKind::Label;
    const wchar_t* name = L"";
    int parent = -1; // position of the containing control in the form's list; -1: the form
    Bounds bounds{}; // outer edge, in the parent's client area
    const wchar_t* caption = L"";
    const wchar_t* labelFor = nullptr;    // a label: the field it names, created right after it
    std::optional<COLORREF> textColour{}; // nullopt: the system's window-text colour
    std::optional<COLORREF> backgroundColour{};
    std::optional<COLORREF> borderColour{};
    std::span<const wchar_t* const> items{};
    int itemIndex = -1;
    int itemHeight = 0;
    int maxLength = 0; // 0: no limit
    std::optional<CalendarDate> date{};
    Bevel bevelOuter = Bevel::None;
    Bevel bevelInner = Bevel::None;
    bool enabled = true;
    bool visible = true;
    bool readOnly = false;
    bool checked = false;
    bool flat = false;
    bool tabStop = false;
};

enum class FormEvent
{
    Click,
    Change,
    Show,
    Close,
    Destroy,
};

// An event of the form or of one of its controls, and the name of the handler it runs.
struct Connection
{
    const wchar_t* sender;
    FormEvent event;
    const wchar_t* handler;
};

struct FormDescription
{
    const wchar_t* className = L"";
    const wchar_t* caption = L"";
    int clientWidth = 0;
    int clientHeight = 0;
    const wchar_t* fontFace = L"";
    int fontHeight = 0;
    BYTE charset = DEFAULT_CHARSET;
    bool resizable = true;
    // In creation order, which is also the tab order and the painting order: every container
    // comes before the controls it holds.
    std::span<const ControlDescription> controls{};
    std::span<const Connection> connections{};
};
