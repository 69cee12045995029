/*
 * Holds the window's look to fixed values: size, title, icon and font, then the class, parent,
 * place, caption and enabled state of its controls, and lastly borders and text colours read from
 * rendered pictures. init() builds and shows a fresh TForm1 for each test and data row and
 * cleanup() drops it, so a test sees the initial state whatever ran before. Tests fetch controls
 * by name through control(), and controlNames is the shared list that the checks over the whole
 * window walk. A control added to or taken from the window therefore needs a change in that list
 * and in the controls_data() table.
 */
#include "TComboBox.h"
#include "TDateTimePicker.h"
#include "TEdit.h"
#include "TFlatComboBoxUnit.h"
#include "TGroupBox.h"
#include "TPanel.h"
#include "TestMain.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <filesystem>
#include <memory>

namespace {

// Every control of the window by its designer name, in the order the window declares them.
const QStringList controlNames{
    "Panel1",        "Button1",       "BitBtn2",       "BitBtn1",    "GroupBox1",
    "Label3",        "Edit2",         "GroupBox2",     "Label5",     "Label8",
    "Label2",        "Label9",        "Label10",       "datatime",   "FlatComboBox1",
    "FlatComboBox2", "FlatComboBox3", "FlatComboBox4", "CheckBox1",  "CheckBox2",
    "CheckBox3",     "GroupBox4",     "Label11",       "Edit10",     "FlatComboBox5",
    "Label12",       "GroupBox5",     "CheckBox4",     "CheckBox5",  "CheckBox6",
    "CheckBox7",     "CheckBox8",     "CheckBox9",     "CheckBox10", "CheckBox11",
    "CheckBox12",    "CheckBox13"};

const QStringList areaNames{"GroupBox1", "GroupBox2", "GroupBox4", "Panel1"};

// What a control shows as its caption or content, whatever its kind.
QString captionOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    // Covers push buttons and check boxes alike, since both derive from QAbstractButton.
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->displayText();
    if (auto* box = qobject_cast<const QComboBox*>(control))
        return box->currentText();
    // The date as displayed, such as "2003/7/5", not the stored value.
    if (auto* picker = qobject_cast<const QDateTimeEdit*>(control))
        return picker->text();
    // A panel ends up here, which agrees with the empty caption in the Panel1 row of
    // controls_data().
    return {};
}

bool isReddish(QRgb pixel)
{
    // Pure red (255, 0, 0) passes. White and mid grey fail on green and blue, black fails on red,
    // so neither the background nor black text is counted. The margins let slightly blended glyph
    // edges count as red.
    return qRed(pixel) >= 160 && qGreen(pixel) <= 90 && qBlue(pixel) <= 90;
}

bool isDark(QRgb pixel)
{
    // All three channels must be low, which leaves out pure red as well as mid grey such as (128,
    // 128, 128), and so tells black text from greyed text.
    return qRed(pixel) <= 80 && qGreen(pixel) <= 80 && qBlue(pixel) <= 80;
}

int countPixels(const QImage& image, const QRect& area, bool (*matches)(QRgb))
{
    int count = 0;
    // Clipped to the picture, because QImage::pixel() is not valid outside it. An area wholly
    // outside leaves nothing to loop over and gives 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += matches(image.pixel(x, y)) ? 1 : 0;
    return count;
}

QImage rendered(QWidget* widget)
{
    // In RGB32 the pixels are opaque, so the colour tests compare plain red, green and blue
    // values. The picture includes the widget's children.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The _data() functions supply the rows for the test of the same name. Checks that need no table
// loop over controlNames and give the control's name as the failure message.
class WindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowSettings();
    void windowIcon();
    void everyControlUsesTheWindowFont();
    void noOtherControls();

    void controls_data();
    void controls();

    void edits_data();
    void edits();
    void comboBoxes_data();
    void comboBoxes();
    void flatComboBoxes_data();
    void flatComboBoxes();
    void datePicker();
    void buttonBar();
    void initialState();

    void groupCaptionsAreRed_data();
    void groupCaptionsAreRed();
    void textsInsideAreasAreBlack();

    void tabOrderRunsThroughContainers();

private:
    // Looks the control up by name and type at any depth. A missing name or a wrong type ends the
    // whole test program through qFatal(), so callers use the result without a null check.
    template <typename Control> Control* control(const QString& name)
    {
        auto* found = m_form->findChild<Control*>(name);
        if (found == nullptr)
            qFatal("the window has no control named %s of the expected kind", qPrintable(name));
        return found;
    }

    // Declared before m_form, so that it is destroyed after the form that was built on it.
    VirtualKey m_key{std::filesystem::path()};
    std::unique_ptr<TForm1> m_form;
};

void WindowLayoutTest::init()
{
    m_form = std::make_unique<TForm1>(m_key);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void WindowLayoutTest::cleanup()
{
    m_form.reset();
}

void WindowLayoutTest::windowSettings()
{
    QCOMPARE(m_form->objectName(), QStringLiteral("TForm1"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("版本升级器---Tesmarin"));

    const QSize client(586, 368);
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(m_form->size(), client);
    QCOMPARE(m_form->minimumSize(), client);
    QCOMPARE(m_form->maximumSize(), client);

    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(m_form->isWindow());
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    const QFont font = m_form->font();
    QCOMPARE(font.family(), QStringLiteral("宋体"));
    QCOMPARE(font.pixelSize(), 12);
    // The same 12 pixels as above with the sign turned: a negative height stands for the character
    // height, as in Windows font descriptions.
    QCOMPARE(m_form->fontHeight(), -12);
    QCOMPARE(font.bold(), false);
    QCOMPARE(font.italic(), false);
    // The face actually used must carry the Chinese captions itself, not through a fallback.
    QCOMPARE(QFontInfo(font).pixelSize(), 12);
    QVERIFY2(QFontMetrics(font).inFont(u'狗'),
             qPrintable(QStringLiteral("resolved to %1").arg(QFontInfo(font).family())));
}

void WindowLayoutTest::windowIcon()
{
    const QIcon icon = m_form->windowIcon();
    QVERIFY(!icon.isNull());
    // The icon must bring this size itself, because a picture scaled from another size could
    // contain blended colours and upset the count below.
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));

    const QImage image = icon.pixmap(QSize(32, 32)).toImage();
    // Each distinct pixel value counts once. The value includes alpha, so a transparent pixel and
    // an opaque one of the same colour are two entries.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
}

void WindowLayoutTest::everyControlUsesTheWindowFont()
{
    for (const QString& name : controlNames) {
        // A control takes its parent's font unless it is given its own, so this catches one that
        // strays from the window's family, size or weight.
        const QFont font = control<QWidget>(name)->font();
        QVERIFY2(font.family() == QStringLiteral("宋体") && font.pixelSize() == 12 && !font.bold(),
                 qPrintable(name));
    }
}

void WindowLayoutTest::noOtherControls()
{
    // Qt names the parts it builds inside a control "qt_..."; everything else is the window's.
    QStringList found;
    for (const QWidget* widget : m_form->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            found.append(name);
    }
    QStringList expected = controlNames;
    // Both lists are sorted because only the set of names matters here. A name used twice still
    // fails, since the lists then differ in length.
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
}

void WindowLayoutTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");

    // Builds one row named after the control. Geometry is relative to the parent named in the row,
    // not to the window.
    auto row = [](const char* name, const char* kind, const char* parent, QRect geometry,
                  const QString& caption, bool enabled = true) {
        QTest::newRow(name) << QString::fromLatin1(name) << QByteArray(kind)
                            << QString::fromLatin1(parent) << geometry << caption << enabled;
    };
    // Gives the last argument a readable name: rows ending in "disabled" pass false for "enabled",
    // and the others take the default true.
    constexpr bool disabled = false;

    // The four areas are stacked without gaps over the window's full width: 57 + 200 + 53 + 58 =
    // 368, the client height checked in windowSettings().
    row("GroupBox1", "TGroupBox", "TForm1", {0, 0, 586, 57}, "狗号区：");
    row("GroupBox2", "TGroupBox", "TForm1", {0, 57, 586, 200}, "版本区");
    row("GroupBox4", "TGroupBox", "TForm1", {0, 257, 586, 53}, "项目选项区");
    row("Panel1", "TPanel", "TForm1", {0, 310, 586, 58}, "");

    row("Label3", "QLabel", "GroupBox1", {20, 25, 36, 12}, "狗号：");
    row("Edit2", "TEdit", "GroupBox1", {55, 22, 475, 18}, "");

    row("Label5", "QLabel", "GroupBox2", {31, 25, 72, 12}, "选择版本号：");
    // A TComboBox in spite of its name, as is FlatComboBox2; the ones numbered 3, 4 and 5 are
    // TFlatComboBox. The caption is empty because no item is chosen at first.
    row("FlatComboBox1", "TComboBox", "GroupBox2", {104, 21, 249, 20}, "", disabled);
    // The caption ends in a full-width space that belongs to the expected text and to the width:
    // six characters of 12 pixels make 72. The label thus ends at 376 + 72 = 448, 9 pixels beyond
    // the left edge of the date picker at 439.
    row("Label8", "QLabel", "GroupBox2", {376, 25, 72, 12}, "当前日期：\u3000");
    row("datatime", "TDateTimePicker", "GroupBox2", {439, 21, 90, 20}, "2003/7/5", disabled);
    row("Label9", "QLabel", "GroupBox2", {31, 60, 72, 12}, "使用会员：\u3000");
    row("FlatComboBox3", "TFlatComboBox", "GroupBox2", {91, 56, 73, 20}, "非会员", disabled);
    // Four full-width characters at 12 pixels and three Latin letters at 6 give 48 + 18 = 66.
    row("Label10", "QLabel", "GroupBox2", {170, 60, 66, 12}, "应用GSP：\u3000");
    row("FlatComboBox4", "TFlatComboBox", "GroupBox2", {222, 56, 58, 20}, "不应用", disabled);
    row("Label2", "QLabel", "GroupBox2", {285, 60, 72, 12}, "使用类型：\u3000");
    row("FlatComboBox2", "TComboBox", "GroupBox2", {340, 56, 85, 20}, "", disabled);
    row("CheckBox3", "QCheckBox", "GroupBox2", {32, 88, 105, 17}, "金万维远程版", disabled);
    row("CheckBox1", "QCheckBox", "GroupBox2", {168, 88, 48, 17}, "试用", disabled);
    row("CheckBox2", "QCheckBox", "GroupBox2", {256, 88, 97, 17}, "监管版", disabled);
    row("Label12", "QLabel", "GroupBox2", {363, 90, 84, 12}, "销售收款方式：");
    row("FlatComboBox5", "TFlatComboBox", "GroupBox2", {450, 86, 75, 20}, "买断", disabled);
    // The one area nested in another, so the positions of the pack check boxes below count from
    // its corner.
    row("GroupBox5", "TGroupBox", "GroupBox2", {35, 116, 492, 77}, "促销包");

    row("CheckBox4", "QCheckBox", "GroupBox5", {16, 24, 59, 17}, "费用包");
    row("CheckBox5", "QCheckBox", "GroupBox5", {78, 24, 59, 17}, "仓库包");
    row("CheckBox6", "QCheckBox", "GroupBox5", {138, 24, 59, 17}, "调价包");
    row("CheckBox7", "QCheckBox", "GroupBox5", {196, 24, 70, 17}, "业务员包");
    row("CheckBox8", "QCheckBox", "GroupBox5", {266, 23, 85, 17}, "查询分析包");
    row("CheckBox9", "QCheckBox", "GroupBox5", {350, 23, 59, 17}, "利润包");
    row("CheckBox10", "QCheckBox", "GroupBox5", {408, 23, 59, 17}, "短信包");
    row("CheckBox11", "QCheckBox", "GroupBox5", {16, 48, 73, 17}, "植物医院");
    row("CheckBox12", "QCheckBox", "GroupBox5", {84, 48, 56, 17}, "云订单");
    row("CheckBox13", "QCheckBox", "GroupBox5", {149, 47, 76, 17}, "呼叫中心");

    row("Label11", "QLabel", "GroupBox4", {36, 20, 60, 12}, "项目编号：");
    row("Edit10", "TEdit", "GroupBox4", {96, 16, 121, 18}, "");

    row("Button1", "QPushButton", "Panel1", {217, 14, 67, 25}, "读狗");
    row("BitBtn2", "QPushButton", "Panel1", {288, 14, 67, 25}, "取消");
    row("BitBtn1", "QPushButton", "Panel1", {359, 14, 67, 25}, "退出");
}

void WindowLayoutTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);

    // Fetched as a plain QWidget, so that a control of the wrong class is reported by the
    // comparison below and does not end the program in control().
    const QWidget* widget = control<QWidget>(name);
    // className() gives the control's own class and not a base class, so a TFlatComboBox does not
    // pass for a TComboBox.
    QCOMPARE(QByteArray(widget->metaObject()->className()), kind);
    QVERIFY(widget->parentWidget() != nullptr);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(captionOf(widget), caption);
    QCOMPARE(widget->isEnabled(), enabled);
    QVERIFY(widget->isVisible());
}

void WindowLayoutTest::edits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxLength");

    // QLineEdit's own maximum stands for "no limit".
    QTest::newRow("Edit2") << QStringLiteral("Edit2") << QLineEdit().maxLength();
    QTest::newRow("Edit10") << QStringLiteral("Edit10") << 6;
}

void WindowLayoutTest::edits()
{
    QFETCH(QString, name);
    QFETCH(int, maxLength);

    TEdit* edit = control<TEdit>(name);
    QVERIFY(edit->isReadOnly());
    QVERIFY(edit->isFlat());
    QVERIFY(!edit->hasFrame());
    QCOMPARE(edit->maxLength(), maxLength);

    // A flat one-pixel border: the outermost pixels are the border, the next ones the field.
    const QImage image = rendered(edit);
    // The middles of the four sides are sampled, away from the corners. For Edit2 at 475 by 18,
    // with one image pixel to a unit, the middle is (237, 9) and the points are (237, 0), (0, 9),
    // (237, 17) and (474, 9).
    const QPoint middle(image.width() / 2, image.height() / 2);
    for (const QPoint border :
         {QPoint(middle.x(), 0), QPoint(0, middle.y()), QPoint(middle.x(), image.height() - 1),
          QPoint(image.width() - 1, middle.y())})
        QVERIFY2(isDark(image.pixel(border)), qPrintable(QStringLiteral("border at %1,%2 is %3")
                                                             .arg(border.x())
                                                             .arg(border.y())
                                                             .arg(image.pixel(border), 0, 16)));
    // One step in from the top and the left the colour must have changed already, which shows that
    // the border is a single pixel thick there.
    QVERIFY(!isDark(image.pixel(middle.x(), 1)));
    QVERIFY(!isDark(image.pixel(1, middle.y())));
}

void WindowLayoutTest::comboBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    // Empty when what the items say is not fixed, only how many there are.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("itemIndex");

    // An index of -1 means that nothing is chosen, so the box must show an empty text.
    QTest::newRow("FlatComboBox1") << QStringLiteral("FlatComboBox1") << 54 << QStringList() << -1;
    QTest::newRow("FlatComboBox2") << QStringLiteral("FlatComboBox2") << 3
                                   << QStringList{"单机", "网络服务器", "网络客户端"} << -1;
    QTest::newRow("FlatComboBox3")
        << QStringLiteral("FlatComboBox3") << 2 << QStringList{"非会员", "会员"} << 0;
    QTest::newRow("FlatComboBox4")
        << QStringLiteral("FlatComboBox4") << 2 << QStringList{"不应用", "应用"} << 0;
    QTest::newRow("FlatComboBox5")
        << QStringLiteral("FlatComboBox5") << 2 << QStringList{"买断", "租赁"} << 0;
}

void WindowLayoutTest::comboBoxes()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(QStringList, items);
    QFETCH(int, itemIndex);

    // Finds the flat boxes as well, since TFlatComboBox derives from TComboBox; the rows therefore
    // cover all five.
    TComboBox* box = control<TComboBox>(name);
    QCOMPARE(box->count(), count);
    if (!items.isEmpty()) {
        QStringList actual;
        for (int i = 0; i < box->count(); ++i)
            actual.append(box->itemText(i));
        QCOMPARE(actual, items);
    }
    QCOMPARE(box->itemIndex(), itemIndex);
    // value() gives an empty string for an index outside the list, so a row without items must
    // keep -1 as its index, or an empty text would be expected for a chosen item.
    QCOMPARE(box->text(), itemIndex < 0 ? QString() : items.value(itemIndex));
    QVERIFY(box->isEditable());
    QCOMPARE(box->itemHeight(), 12);
    // The height the opened list really gives its first row, to go with the itemHeight() property
    // above.
    QCOMPARE(box->view()->sizeHintForRow(0), 12);
}

void WindowLayoutTest::flatComboBoxes_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("FlatComboBox3") << QStringLiteral("FlatComboBox3");
    QTest::newRow("FlatComboBox4") << QStringLiteral("FlatComboBox4");
    QTest::newRow("FlatComboBox5") << QStringLiteral("FlatComboBox5");
}

void WindowLayoutTest::flatComboBoxes()
{
    QFETCH(QString, name);

    TFlatComboBox* box = control<TFlatComboBox>(name);
    QCOMPARE(box->color(), QColor(Qt::white));
    QCOMPARE(box->colorBorder(), QColor(Qt::black));

    // The colour properties alone do not prove what is painted, so the middle of the top and left
    // edges is read from the picture and must be exactly black.
    const QImage image = rendered(box);
    QCOMPARE(QColor(image.pixel(image.width() / 2, 0)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(0, image.height() / 2)), QColor(Qt::black));
}

void WindowLayoutTest::datePicker()
{
    TDateTimePicker* picker = control<TDateTimePicker>("datatime");
    // Compared together with the time, so the picker must stand at midnight and not merely on the
    // right day.
    QCOMPARE(picker->dateTime(), QDateTime(QDate(2003, 7, 5), QTime(0, 0)));
    QVERIFY(picker->calendarPopup());
    // A date only: no time section in what it shows.
    QCOMPARE(picker->displayedSections() & QDateTimeEdit::TimeSections_Mask, 0);
    QCOMPARE(picker->text(), QStringLiteral("2003/7/5"));
}

void WindowLayoutTest::buttonBar()
{
    TPanel* panel = control<TPanel>("Panel1");
    QCOMPARE(panel->bevelOuter(), TPanel::bvLowered);
    QCOMPARE(panel->bevelInner(), TPanel::bvRaised);

    for (const char* name : {"Button1", "BitBtn2", "BitBtn1"}) {
        const QPushButton* button = control<QPushButton>(name);
        // A default or auto-default button can be pressed by the Enter key in a dialog; these
        // three must be neither.
        QVERIFY2(!button->isDefault() && !button->autoDefault(), name);
        QVERIFY2(button->icon().isNull(), name);
    }
}

void WindowLayoutTest::initialState()
{
    const QList<QCheckBox*> boxes = m_form->findChildren<QCheckBox*>();
    // Three boxes in GroupBox2 and ten in GroupBox5. The count also keeps the loop below from
    // passing on an empty list.
    QCOMPARE(boxes.size(), 13);
    for (const QCheckBox* box : boxes)
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    for (const QString& name : controlNames)
        QVERIFY2(control<QWidget>(name)->isVisible(), qPrintable(name));
}

void WindowLayoutTest::groupCaptionsAreRed_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("GroupBox1") << QStringLiteral("GroupBox1");
    QTest::newRow("GroupBox2") << QStringLiteral("GroupBox2");
    QTest::newRow("GroupBox4") << QStringLiteral("GroupBox4");
    QTest::newRow("GroupBox5") << QStringLiteral("GroupBox5");
}

void WindowLayoutTest::groupCaptionsAreRed()
{
    QFETCH(QString, name);

    TGroupBox* group = control<TGroupBox>(name);
    QCOMPARE(group->captionColor(), QColor(Qt::red));

    // The caption sits in the top band, above every control of the group.
    const QImage image = rendered(group);
    // The band also keeps out red from nested areas: the picture of GroupBox2 includes GroupBox5,
    // whose own caption starts further down, at 116.
    const QRect captionBand(0, 0, image.width(), group->fontMetrics().height());
    // Asks for at least 10 pixels, so that a few stray ones do not pass for a caption.
    QVERIFY2(countPixels(image, captionBand, isReddish) >= 10, "no red caption drawn");
}

void WindowLayoutTest::textsInsideAreasAreBlack()
{
    // A child widget takes over palette colours from its parent, so a red caption colour set
    // through a group's palette could spread to the controls inside it. The palette check catches
    // the setting, the picture check what is drawn.
    for (const QString& name : controlNames) {
        QWidget* widget = control<QWidget>(name);
        // Group boxes draw their own captions in red, and the panel has no text.
        if (qobject_cast<QGroupBox*>(widget) || qobject_cast<TPanel*>(widget))
            continue;
        const QPalette palette = widget->palette();
        // Three roles are checked because labels draw with WindowText, edits and combo boxes with
        // Text, and push buttons with ButtonText.
        QVERIFY2(palette.color(QPalette::Active, QPalette::WindowText) == QColor(Qt::black),
                 qPrintable(name));
        QVERIFY2(palette.color(QPalette::Active, QPalette::Text) == QColor(Qt::black),
                 qPrintable(name));
        QVERIFY2(palette.color(QPalette::Active, QPalette::ButtonText) == QColor(Qt::black),
                 qPrintable(name));

        const QImage image = rendered(widget);
        QVERIFY2(countPixels(image, image.rect(), isReddish) == 0, qPrintable(name));
        // Disabled controls draw their text greyed; the enabled ones must show black text.
        if (widget->isEnabled() && !captionOf(widget).isEmpty())
            QVERIFY2(countPixels(image, image.rect(), isDark) > 0, qPrintable(name));
    }
}

void WindowLayoutTest::tabOrderRunsThroughContainers()
{
    // Starts from the window itself, so Button1 comes first even though the focus begins in Edit2.
    // The disabled controls of the version area belong to the chain as well, which is why it has
    // more stops than a walk with the Tab key.
    const QStringList expected{"Button1",       "BitBtn2",       "BitBtn1",       "Edit2",
                               "datatime",      "FlatComboBox1", "FlatComboBox2", "FlatComboBox3",
                               "FlatComboBox4", "CheckBox1",     "CheckBox2",     "CheckBox3",
                               "FlatComboBox5", "CheckBox4",     "CheckBox5",     "CheckBox6",
                               "CheckBox7",     "CheckBox8",     "CheckBox9",     "CheckBox10",
                               "CheckBox11",    "CheckBox12",    "CheckBox13",    "Edit10"};

    // The whole chain from the window round to itself, whether a stop is reachable now or not.
    QStringList chain;
    // The focus chain is a ring, so the loop ends when it comes back to the form.
    for (QWidget* widget = m_form->nextInFocusChain(); widget != m_form.get();
         widget = widget->nextInFocusChain()) {
        // The name test leaves out the inner parts of combo boxes and the date picker, the policy
        // test those that Tab does not stop at, such as labels. The focus policy does not depend
        // on whether a control is enabled.
        if (controlNames.contains(widget->objectName()) &&
            (widget->focusPolicy() & Qt::TabFocus) != 0)
            chain.append(widget->objectName());
    }
    QCOMPARE(chain, expected);
}

TAPPLICATION_TEST_MAIN(WindowLayoutTest)

#include "WindowLayoutTest.moc"
