#pragma once

#include "FormDescription.h"

#include <commctrl.h>
#include <functional>
#include <optional>
#include <windows.h>

using Handler = std::function<void()>;

// One control of a form: owns nothing but the knowledge of its window, which its parent
// destroys. Notifications that Windows sends to the parent are routed back here, so a form
// never switches on control ids.
class Control
{
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    HWND handle() const { return m_handle; }
    const ControlDescription& description() const { return m_description; }

    bool visible() const;
    void setVisible(bool visible);

    // Sets what runs when the control raises `event`; a control that never raises it refuses.
    virtual void bind(FormEvent event, Handler handler);

    // The control behind `window`, or nullptr when it is none of ours.
    static Control* from(HWND window);

    // Hands a message that a container received from one of its children (WM_COMMAND,
    // WM_NOTIFY, WM_CTLCOLOR*) to the control it concerns. std::nullopt: none of those, or from
    // a window that is no control; the container's default handling applies.
    static std::optional<LRESULT> route(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // `createdHeight`, when not 0, is the height the window is created with in place of the
    // described one (a combo box's height with its list dropped down).
    Control(const ControlDescription& description, HWND parent, HFONT font,
            const wchar_t* windowClass, DWORD style, DWORD exStyle = 0, int createdHeight = 0);

    // Lets the controls inside this one (a container) be routed like the form's own.
    void routeChildren();
    // Replaces the window's own painting, background included, with paint(): for a control
    // whose standard look cannot take the frame or colours its description gives. False gives
    // the window its own painting back.
    void paintOwnFace(bool own = true);

    // A WM_COMMAND notification this control sent.
    virtual void command(WORD) {}
    // A WM_NOTIFY notification this control sent.
    virtual LRESULT notify(const NMHDR&) { return 0; }
    // Sets `dc`'s colours for painting this control (or the edit field or list inside it) and
    // returns the background brush: WM_CTLCOLOR*.
    virtual HBRUSH colours(HDC dc) const;
    // Paints the whole control, once paintOwnFace() has been called.
    virtual void paint(HDC) const {}

    COLORREF textColour() const;

private:
    // The window procedure that stands in front of the control class's own once the control
    // routes its children or paints its own face.
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void takeMessages();

    const ControlDescription& m_description;
    HWND m_handle = nullptr;
    WNDPROC m_classProc = nullptr; // the class's procedure, once windowProc stands in front
    bool m_routesChildren = false;
    bool m_paintsOwnFace = false;
};
