#include "TFlatComboBoxUnit.h"

TFlatComboBox::TFlatComboBox(const ControlDescription& description, HWND parent, HFONT font)
    : TComboBox(description, parent, font),
      m_background(description.backgroundColour.value_or(GetSysColor(COLOR_WINDOW))),
      m_border(description.borderColour.value_or(RGB(0, 0, 0))),
      m_backgroundBrush(CreateSolidBrush(m_background))
{
    // The box's own painting is all frame and arrow (the edit field is a window of its own),
    // so it is replaced as a whole rather than painted over.
    paintOwnFace();
}

TFlatComboBox::~TFlatComboBox()
{
    DeleteObject(m_backgroundBrush);
}

HBRUSH TFlatComboBox::colours(HDC dc) const
{
    SetTextColor(dc, IsWindowEnabled(handle()) ? textColour() : GetSysColor(COLOR_GRAYTEXT));
    SetBkColor(dc, m_background);
    return m_backgroundBrush;
}

void TFlatComboBox::paint(HDC dc) const
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(handle(), &info);
    RECT client;
    GetClientRect(handle(), &client);

    // Leave the edit field alone: it paints itself.
    RECT field;
    GetWindowRect(info.hwndItem, &field);
    MapWindowPoints(nullptr, handle(), reinterpret_cast<POINT*>(&field), 2);
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, field.left, field.top, field.right, field.bottom);
    FillRect(dc, &client, m_backgroundBrush);

    // The arrow cell: from the right border inwards, one border line on its left.
    const int cellWidth = info.rcButton.right - info.rcButton.left;
    RECT cell{client.right - 1 - cellWidth, client.top + 1, client.right - 1, client.bottom - 1};
    FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));

    HPEN border = CreatePen(PS_SOLID, 1, m_border);
    HGDIOBJ oldPen = SelectObject(dc, border);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    MoveToEx(dc, cell.left, cell.top, nullptr);
    LineTo(dc, cell.left, cell.bottom);

    const COLORREF arrowColour =
        GetSysColor(IsWindowEnabled(handle()) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    HPEN arrowPen = CreatePen(PS_SOLID, 1, arrowColour);
    HBRUSH arrowBrush = CreateSolidBrush(arrowColour);
    SelectObject(dc, arrowPen);
    SelectObject(dc, arrowBrush);
    const int cx = (cell.left + cell.right) / 2 + 1;
    const int cy = (cell.top + cell.bottom) / 2;
    const POINT triangle[] = {{cx - 3, cy - 2}, {cx + 3, cy - 2}, {cx, cy + 1}};
    Polygon(dc, triangle, 3);

    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(arrowPen);
    DeleteObject(arrowBrush);
    DeleteObject(border);
    RestoreDC(dc, saved);
}
