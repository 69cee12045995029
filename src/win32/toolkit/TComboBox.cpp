#include "TComboBox.h"

#include "WindowText.h"

namespace {

std::wstring itemText(HWND box, int index)
{
    const auto length = SendMessageW(box, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

// CB_FINDSTRINGEXACT ignores letter case; the box's items are told apart by every character.
int exactItem(HWND box, const std::wstring& text)
{
    const auto count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        if (itemText(box, i) == text)
            return i;
    }
    return -1;
}

// A combo box is created as high as it is with its list dropped down: room for eight items, as
// many as the list shows at once.
int droppedHeight(const ControlDescription& description)
{
    const int itemHeight =
        description.itemHeight > 0 ? description.itemHeight : description.bounds.height;
    return description.bounds.height + 8 * itemHeight + 2;
}

int outerHeight(HWND box)
{
    RECT outer;
    GetWindowRect(box, &outer);
    return outer.bottom - outer.top;
}

// The selection field's height follows the font, and the box adds a frame around it; the field
// is sized so that the box's outer height is `height`. The frame differs between Windows and
// Wine, and until a field is first sized its height is counted from its font in a way that
// tells nothing of the frame. So the frame is learned from the first box that is sized and
// kept: each later box takes its height in one step, as every step resizes the box and its list.
void fitOuterHeight(HWND box, int height)
{
    static int learnedFrame = -1;
    int outer = outerHeight(box);
    int request =
        learnedFrame >= 0
            ? height - learnedFrame
            : static_cast<int>(SendMessageW(box, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) +
                  height - outer;
    for (int attempt = 0; attempt < 4 && outer != height; ++attempt) {
        SendMessageW(box, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), request);
        outer = outerHeight(box);
        learnedFrame = outer - request;
        request = height - learnedFrame;
    }
}

} // namespace

TComboBox::TComboBox(const ControlDescription& description, HWND parent, HFONT font)
    : Control(description, parent, font, L"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL,
              0, droppedHeight(description))
{
    const HWND box = handle();
    for (const wchar_t* item : description.items)
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    if (description.itemHeight > 0)
        SendMessageW(box, CB_SETITEMHEIGHT, 0, description.itemHeight);
    fitOuterHeight(box, description.bounds.height);
    SendMessageW(box, CB_SETCURSEL, description.itemIndex, 0);
}

void TComboBox::bind(FormEvent event, Handler handler)
{
    if (event != FormEvent::Change)
        return Control::bind(event, std::move(handler));
    m_onChange = std::move(handler);
}

std::wstring TComboBox::text() const
{
    return windowText(handle());
}

void TComboBox::setText(std::wstring_view text)
{
    const std::wstring shown(text.substr(0, text.find(L'\0')));
    if (shown == this->text())
        return;
    // Selecting an item also sets the field's text; an item that reads otherwise but for
    // letter case must not stand in for the text given.
    {
        // Windows reports a text set by the program only on some versions; the event is raised
        // here, once, on all of them.
        m_settingText = true;
        SendMessageW(handle(), CB_SETCURSEL, exactItem(handle(), shown), 0);
        SetWindowTextW(handle(), shown.c_str());
        m_settingText = false;
    }
    if (m_onChange)
        m_onChange();
}

int TComboBox::itemIndex() const
{
    return static_cast<int>(SendMessageW(handle(), CB_GETCURSEL, 0, 0));
}

void TComboBox::setItemIndex(int index)
{
    SendMessageW(handle(), CB_SETCURSEL, index, 0);
}

void TComboBox::command(WORD code)
{
    if ((code == CBN_EDITCHANGE || code == CBN_SELCHANGE) && !m_settingText && m_onChange)
        m_onChange();
}
