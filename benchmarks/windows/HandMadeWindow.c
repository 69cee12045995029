/* The upgrader's window made by hand in plain C, as a Win32 programmer would write it without
   a toolkit: the same 37 controls of the same classes, at the same places, with the same
   captions and items, all in one Song face, over version 6 of the common controls (the
   program's manifest, which the benchmark carries). It is what the start-up benchmark weighs
   the real window against: whatever the real window costs beyond this, its own code adds.
   The table is copied from the form by hand; it does not follow the form's later changes. */
#include "HandMadeWindow.h"

#include <commctrl.h>

/* Builds one top-level window from a constant table: each row of the table becomes one child
   window, made in table order and placed in a parent that an earlier row or the window itself
   supplies. Classes and font have to exist before the table is walked, because creating a control
   looks up its class by name and sends it the shared font. Combo boxes need extra steps after
   creation, as their closed height can only be set through messages. The caller gets the top-level
   handle alone and hands it back for destruction, which also ends the font's life. */
struct HandMadeControl
{
    /* Either a class the system or the common controls provide, or "Panel", which
       createHandMadeWindow registers itself. */
    const wchar_t* windowClass;
    const wchar_t* caption;
    DWORD style;
    int parent; /* position of the containing control in the table; -1: the window */
    /* Relative to the parent's client area, in pixels. For a combo box the height is that of the
       closed field: a row's 20 is created as 20 + 8 * 12 + 2 = 118, and setFieldHeight then
       settles the field at 20. */
    int left, top, width, height;
    /* NULL for everything but a combo box; createControl tells combo boxes by this pointer, not by
       the class name. */
    const wchar_t* const* items;
    int itemCount;
    /* Counted from 0 in items; -1 leaves the field with no selection. */
    int itemIndex;
};

static const wchar_t* const flatComboBox1Items[] = {
    L"医药经营管理 标准版", L"医药经营管理 专业版", L"医药经营管理 网络版",
    L"医药经营管理 连锁版", L"商贸进销存 标准版",   L"商贸进销存 专业版",
    L"商贸进销存 网络版",   L"商贸进销存 连锁版",   L"商贸进销存 集团版",
    L"商贸进销存 免费版",   L"农资经营管理 标准版", L"农资经营管理 专业版",
    L"农资经营管理 网络版", L"农资经营管理 连锁版", L"农资经营管理 集团版",
    L"服装鞋帽管理 标准版", L"服装鞋帽管理 专业版", L"服装鞋帽管理 网络版",
    L"服装鞋帽管理 连锁版", L"五金建材管理 标准版", L"五金建材管理 专业版",
    L"五金建材管理 网络版", L"五金建材管理 连锁版", L"五金建材管理 集团版(限老用户)",
    L"食品酒水管理 标准版", L"食品酒水管理 专业版", L"食品酒水管理 网络版",
    L"食品酒水管理 连锁版", L"汽配管理 标准版",     L"汽配管理 专业版",
    L"汽配管理 网络版",     L"汽配管理 连锁版",     L"医药零售管理 单店版",
    L"医药零售管理 连锁版", L"医药零售管理 总部版", L"医药零售管理 门店版",
    L"母婴用品管理 标准版", L"母婴用品管理 专业版", L"母婴用品管理 连锁版",
    L"家电数码管理 标准版", L"家电数码管理 专业版", L"家电数码管理 连锁版",
    L"财务核算 标准版",     L"财务核算 专业版",     L"财务核算 网络版",
    L"商贸进销存 手机版",   L"商贸进销存 微商城版", L"商贸进销存 短信版",
    L"医药经营管理 移动版", L"农资经营管理 移动版", L"服装鞋帽管理 移动版",
    L"食品酒水管理 移动版", L"汽配管理 移动版",     L"家电数码管理 移动版",
};
static const wchar_t* const flatComboBox2Items[] = {
    L"单机",
    L"网络服务器",
    L"网络客户端",
};
static const wchar_t* const flatComboBox3Items[] = {
    L"非会员",
    L"会员",
};
static const wchar_t* const flatComboBox4Items[] = {
    L"不应用",
    L"应用",
};
static const wchar_t* const flatComboBox5Items[] = {
    L"买断",
    L"租赁",
};

/* A parent must stand before its children, and inserting or moving a row means renumbering the
   parent fields that point past it. Offsets add up through the nesting: the first check box of row
   23 is at 16, 24 in it, row 23 is at 35, 116 in row 7, and row 7 is at 0, 57 in the window, so
   the box appears at 51, 197. */
static const struct HandMadeControl controls[] = {
    {L"Panel", L"", 0, -1, 0, 310, 586, 58, NULL, 0, -1},
    {L"BUTTON", L"读狗", BS_PUSHBUTTON | WS_TABSTOP, 0, 217, 14, 67, 25, NULL, 0, -1},
    {L"BUTTON", L"取消", BS_PUSHBUTTON | WS_TABSTOP, 0, 288, 14, 67, 25, NULL, 0, -1},
    {L"BUTTON", L"退出", BS_PUSHBUTTON | WS_TABSTOP, 0, 359, 14, 67, 25, NULL, 0, -1},
    {L"BUTTON", L"狗号区：", BS_GROUPBOX, -1, 0, 0, 586, 57, NULL, 0, -1},
    {L"STATIC", L"狗号：", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 4, 20, 25, 35, 12, NULL, 0, -1},
    {L"EDIT", L"", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, 4, 55, 22, 475, 18, NULL,
     0, -1},
    {L"BUTTON", L"版本区", BS_GROUPBOX, -1, 0, 57, 586, 200, NULL, 0, -1},
    {L"STATIC", L"当前日期：　", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 7, 376, 25, 63, 12, NULL, 0, -1},
    {DATETIMEPICK_CLASSW, L"", DTS_SHORTDATEFORMAT | WS_TABSTOP | WS_DISABLED, 7, 439, 21, 90, 20,
     NULL, 0, -1},
    {L"STATIC", L"选择版本号：", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 7, 31, 25, 72, 12, NULL, 0, -1},
    {L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_DISABLED, 7,
     104, 21, 249, 20, flatComboBox1Items, ARRAYSIZE(flatComboBox1Items), -1},
    {L"STATIC", L"使用类型：　", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 7, 285, 60, 55, 12, NULL, 0, -1},
    {L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_DISABLED, 7,
     340, 56, 85, 20, flatComboBox2Items, ARRAYSIZE(flatComboBox2Items), -1},
    {L"STATIC", L"使用会员：　", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 7, 31, 60, 60, 12, NULL, 0, -1},
    {L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_DISABLED, 7,
     91, 56, 73, 20, flatComboBox3Items, ARRAYSIZE(flatComboBox3Items), 0},
    {L"STATIC", L"应用GSP：　", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 7, 170, 60, 52, 12, NULL, 0, -1},
    {L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_DISABLED, 7,
     222, 56, 58, 20, flatComboBox4Items, ARRAYSIZE(flatComboBox4Items), 0},
    {L"BUTTON", L"试用", BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, 7, 168, 88, 48, 17, NULL, 0,
     -1},
    {L"BUTTON", L"监管版", BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, 7, 256, 88, 97, 17, NULL, 0,
     -1},
    {L"BUTTON", L"金万维远程版", BS_AUTOCHECKBOX | WS_TABSTOP | WS_DISABLED, 7, 32, 88, 105, 17,
     NULL, 0, -1},
    {L"STATIC", L"销售收款方式：", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 7, 363, 90, 84, 12, NULL, 0,
     -1},
    {L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_DISABLED, 7,
     450, 86, 75, 20, flatComboBox5Items, ARRAYSIZE(flatComboBox5Items), 0},
    {L"BUTTON", L"促销包", BS_GROUPBOX, 7, 35, 116, 492, 77, NULL, 0, -1},
    {L"BUTTON", L"费用包", BS_AUTOCHECKBOX | WS_TABSTOP, 23, 16, 24, 59, 17, NULL, 0, -1},
    {L"BUTTON", L"仓库包", BS_AUTOCHECKBOX | WS_TABSTOP, 23, 78, 24, 59, 17, NULL, 0, -1},
    {L"BUTTON", L"调价包", BS_AUTOCHECKBOX | WS_TABSTOP, 23, 138, 24, 59, 17, NULL, 0, -1},
    {L"BUTTON", L"业务员包", BS_AUTOCHECKBOX | WS_TABSTOP, 23, 196, 24, 70, 17, NULL, 0, -1},
    {L"BUTTON", L"查询分析包", BS_AUTOCHECKBOX | WS_TABSTOP, 23, 266, 23, 85, 17, NULL, 0, -1},
    {L"BUTTON", L"利润包", BS_AUTOCHECKBOX | WS_TABSTOP, 23, 350, 23, 59, 17, NULL, 0, -1},
    {L"BUTTON", L"短信包", BS_AUTOCHECKBOX | WS_TABSTOP, 23, 408, 23, 59, 17, NULL, 0, -1},
    {L"BUTTON", L"植物医院", BS_AUTOCHECKBOX | WS_TABSTOP, 23, 16, 48, 73, 17, NULL, 0, -1},
    {L"BUTTON", L"云订单", BS_AUTOCHECKBOX | WS_TABSTOP, 23, 84, 48, 56, 17, NULL, 0, -1},
    {L"BUTTON", L"呼叫中心", BS_AUTOCHECKBOX | WS_TABSTOP, 23, 149, 47, 76, 17, NULL, 0, -1},
    {L"BUTTON", L"项目选项区", BS_GROUPBOX, -1, 0, 257, 586, 53, NULL, 0, -1},
    {L"STATIC", L"项目编号：", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 34, 36, 20, 60, 12, NULL, 0, -1},
    {L"EDIT", L"", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, 34, 96, 16, 121, 18, NULL,
     0, -1},
};

/* Controls only borrow a font set with WM_SETFONT, so this handle must outlive them. There is room
   for one window's font: destroy a window before making the next. */
static HFONT songFont;

static int outerHeight(HWND box)
{
    RECT outer;
    GetWindowRect(box, &outer);
    return outer.bottom - outer.top;
}

/* The box must already have its font, since setting one later would change the field's height
   again. */
static void setFieldHeight(HWND box, int height)
{
    /* The selection field's height follows the font; the box's outer height is the field's
       plus a frame, whose size differs between Windows versions. A field's first height is
       counted from its font and tells nothing of the frame, so the frame is measured once, on
       the first box sized, and every later box is sized in one step. */
    static int frame = -1;
    int outer = outerHeight(box);
    if (outer == height)
        return;
    /* The first request is a guess: the current field height plus the missing difference. If the
       field were 14 and the box 22 with 20 wanted, the request would be 12; should the box then
       measure 18, the frame is 6 and the final message sets 20 - 6 = 14. */
    if (frame < 0) {
        const int request =
            (int)SendMessageW(box, CB_GETITEMHEIGHT, (WPARAM)-1, 0) + height - outer;
        SendMessageW(box, CB_SETITEMHEIGHT, (WPARAM)-1, request);
        frame = outerHeight(box) - request;
    }
    /* An item index of -1 addresses the selection field; 0 would change the rows of the list
       instead. */
    SendMessageW(box, CB_SETITEMHEIGHT, (WPARAM)-1, height - frame);
}

static HWND createControl(const struct HandMadeControl* c, HWND parent, HINSTANCE instance)
{
    const BOOL comboBox = c->items != NULL;
    /* A combo box is made as high as it is with its list dropped down: eight items. */
    const int height = comboBox ? c->height + 8 * 12 + 2 : c->height;
    const HWND control =
        CreateWindowExW(0, c->windowClass, c->caption, WS_CHILD | WS_VISIBLE | c->style, c->left,
                        c->top, c->width, height, parent, NULL, instance, NULL);
    /* Sent before the combo box is sized, because the font decides the field's height. FALSE asks
       for no immediate redraw. */
    SendMessageW(control, WM_SETFONT, (WPARAM)songFont, FALSE);
    if (comboBox) {
        /* No box has CBS_SORT, so the strings keep the array's order and itemIndex matches it. */
        for (int i = 0; i < c->itemCount; ++i)
            SendMessageW(control, CB_ADDSTRING, 0, (LPARAM)c->items[i]);
        setFieldHeight(control, c->height);
        SendMessageW(control, CB_SETCURSEL, (WPARAM)c->itemIndex, 0);
    } else if (lstrcmpW(c->windowClass, DATETIMEPICK_CLASSW) == 0) {
        /* A fixed day, so the picker does not show the current date it would otherwise start with.
           The members left out are zero. */
        SYSTEMTIME date = {.wYear = 2003, .wMonth = 7, .wDay = 5};
        SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&date);
    }
    return control;
}

HWND createHandMadeWindow(void)
{
    const INITCOMMONCONTROLSEX commonControls = {sizeof commonControls,
                                                 ICC_STANDARD_CLASSES | ICC_DATE_CLASSES};
    /* Registers the date picker's class; without it CreateWindowExW could not find that class. */
    InitCommonControlsEx(&commonControls);
    const HINSTANCE instance = GetModuleHandleW(NULL);

    /* DefWindowProcW handles everything, so pressing a button has no effect, and closing the
       window destroys it without posting a quit message. */
    WNDCLASSEXW wc = {.cbSize = sizeof wc,
                      .lpfnWndProc = DefWindowProcW,
                      .hInstance = instance,
                      .hCursor = LoadCursorW(NULL, IDC_ARROW),
                      .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                      .lpszClassName = L"Panel"};
    RegisterClassExW(&wc);
    /* The same structure serves the second class; only the name and the icons differ. */
    wc.lpszClassName = L"HandMadeWindow";
    wc.hIcon = (HICON)LoadImageW(instance, L"TForm1", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                 GetSystemMetrics(SM_CYICON), LR_SHARED);
    wc.hIconSm = (HICON)LoadImageW(instance, L"TForm1", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                   GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    RegisterClassExW(&wc);

    /* Without WS_VISIBLE the window stays hidden until the caller shows it; its children carry
       that style and appear along with it. */
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame = {0, 0, 586, 368};
    /* Grows the 586 by 368 client area by caption and borders. The table's four top-level rows
       fill that area exactly: 57 + 200 + 53 + 58 = 368. */
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const HWND window = CreateWindowExW(0, wc.lpszClassName, L"版本升级器---Tesmarin", style,
                                        (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                        (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                        NULL, NULL, instance, NULL);
    /* A negative height asks for 12 pixels of character height, without the internal leading a
       positive value would include. */
    songFont = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, L"宋体");

    HWND made[ARRAYSIZE(controls)];
    for (int i = 0; i < (int)ARRAYSIZE(controls); ++i) {
        /* Safe to index only because each parent row precedes its children, so its handle is
           already stored. */
        const HWND parent = controls[i].parent < 0 ? window : made[controls[i].parent];
        made[i] = createControl(&controls[i], parent, instance);
    }
    return window;
}

void destroyHandMadeWindow(HWND window)
{
    /* Takes the child controls with it, so none still uses the font when it is deleted. It has to
       run on the thread that created the window. */
    DestroyWindow(window);
    DeleteObject(songFont);
}
