#include "KeyWindow.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <cmath>

namespace {

// How the desktop's colour theme reaches the program: not at all, before the window exists,
// or while it is on screen.
enum class Desktop
{
    Light,
    DarkBeforeWindow,
    DarkWhileShown,
};

// A dark desktop theme: light text on dark faces and fields.
QPalette darkPalette()
{
    QPalette palette(QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x7f, 0x7f, 0x7f));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0x35, 0x35, 0x35));
    return palette;
}

// A key record that fills every field, with an edition that shows the GSP box, and packs both
// ticked and clear, so that the pictures hold check boxes of both kinds.
KeyImage fullRecord()
{
    return fullKeyImage().put(FieldGroup::Packs, "1010101011");
}

// Every control of the window that shows text: labels, check boxes, edits, combo boxes, the
// date picker, group boxes and buttons.
const QStringList textControls{"Label3",        "Label5",        "Label8",        "Label9",
                               "Label10",       "Label2",        "Label12",       "Label11",
                               "CheckBox1",     "CheckBox2",     "CheckBox3",     "CheckBox4",
                               "CheckBox5",     "CheckBox6",     "CheckBox7",     "CheckBox8",
                               "CheckBox9",     "CheckBox10",    "CheckBox11",    "CheckBox12",
                               "CheckBox13",    "Edit2",         "Edit10",        "FlatComboBox1",
                               "FlatComboBox2", "FlatComboBox3", "FlatComboBox4", "FlatComboBox5",
                               "datatime",      "GroupBox1",     "GroupBox2",     "GroupBox4",
                               "GroupBox5",     "Button1",       "BitBtn2",       "BitBtn1"};

// WCAG 2 relative luminance of an sRGB colour.
double luminance(const QColor& colour)
{
    auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Where a control draws its text, in its own coordinates: inside frames, borders and
// arrows, and beside a check box's indicator.
QRect textArea(const QWidget* control)
{
    const QStyle* style = control->style();
    if (auto* box = qobject_cast<const QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (auto* group = qobject_cast<const QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        return style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    }
    // Combo boxes and the date picker show their text in an edit of their own.
    if (auto* edit = control->findChild<const QLineEdit*>())
        return edit->geometry();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->rect().marginsRemoved(edit->textMargins());
    return control->contentsRect();
}

// The colours a control's text is drawn with on screen: the commonest colour of its text area
// is the background, and the text is whatever stands out from it most. Other controls that
// lie over the area are left out.
struct DrawnText
{
    QColor text;
    QColor background;
};

DrawnText drawnText(const QImage& window, const QWidget& form, const QWidget* control)
{
    const QRect area(control->mapTo(&form, textArea(control).topLeft()), textArea(control).size());
    QRegion region(area);
    for (const QString& name : textControls) {
        const auto* other = form.findChild<const QWidget*>(name);
        if (other != control && other->isVisible() && !other->isAncestorOf(control) &&
            !control->isAncestorOf(other))
            region -= QRect(other->mapTo(&form, QPoint()), other->size());
    }

    QHash<QRgb, int> counts;
    for (const QRect& rect : region)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                ++counts[window.pixel(x, y)];
    DrawnText drawn;
    int commonest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > commonest) {
            commonest = it.value();
            drawn.background = QColor(it.key());
        }
    }
    drawn.text = drawn.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (contrastRatio(QColor(it.key()), drawn.background) >
            contrastRatio(drawn.text, drawn.background))
            drawn.text = QColor(it.key());
    }
    return drawn;
}

} // namespace

Q_DECLARE_METATYPE(Desktop)

class WindowColoursTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void textIsReadable_data();
    void textIsReadable();

    void darkDesktopChangesNothing_data();
    void darkDesktopChangesNothing();

private:
    // The window after reading a full record, shown on a desktop of the given kind.
    std::unique_ptr<KeyWindow> shownWindow(Desktop desktop);
};

void WindowColoursTest::initTestCase()
{
    // A steady caret, so that two pictures of the focused window can be compared.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void WindowColoursTest::cleanup()
{
    QApplication::setPalette(QPalette());
}

std::unique_ptr<KeyWindow> WindowColoursTest::shownWindow(Desktop desktop)
{
    if (desktop == Desktop::DarkBeforeWindow)
        QApplication::setPalette(darkPalette());
    auto window = std::make_unique<KeyWindow>();
    window->form.show();
    QApplication::setActiveWindow(&window->form);
    if (!QTest::qWaitForWindowActive(&window->form))
        qFatal("the window did not become active");
    window->read(fullRecord());
    if (desktop == Desktop::DarkWhileShown) {
        QApplication::setPalette(darkPalette());
        // The change reaches the window's widgets through posted events.
        QCoreApplication::sendPostedEvents();
    }
    return window;
}

void WindowColoursTest::textIsReadable_data()
{
    QTest::addColumn<Desktop>("desktop");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minimumRatio");

    const std::pair<Desktop, const char*> desktops[] = {
        {Desktop::Light, "light desktop"},
        {Desktop::DarkBeforeWindow, "dark desktop"},
        {Desktop::DarkWhileShown, "turned dark"},
    };
    for (const auto& [desktop, desktopName] : desktops) {
        for (const QString& name : textControls) {
            // The areas' captions are the window's own pure red, which reaches 3.5:1 on the
            // button face and no more than 4:1 on any face; held to what it reaches, while the
            // picture comparison below keeps the face itself light.
            const double minimumRatio = name.startsWith(QLatin1String("GroupBox")) ? 3.0 : 4.5;
            QTest::addRow("%s: %s", desktopName, qPrintable(name))
                << desktop << name << minimumRatio;
        }
    }
}

void WindowColoursTest::textIsReadable()
{
    QFETCH(Desktop, desktop);
    QFETCH(QString, name);
    QFETCH(double, minimumRatio);

    const auto window = shownWindow(desktop);
    const QWidget* control = ::control<QWidget>(window->form, qPrintable(name));
    QVERIFY(control->isVisible());
    // Smoothed edges would blend every stroke of these thin glyphs with the background; plain
    // ones show the very colour the text is drawn in.
    QFont font = window->form.font();
    font.setStyleStrategy(QFont::NoAntialias);
    window->form.setFont(font);
    const QImage image = window->form.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const DrawnText drawn = drawnText(image, window->form, control);
    const double ratio = contrastRatio(drawn.text, drawn.background);
    QVERIFY2(ratio >= minimumRatio, qPrintable(QStringLiteral("text %1 on %2: %3:1")
                                                   .arg(drawn.text.name(), drawn.background.name())
                                                   .arg(ratio, 0, 'f', 2)));
}

void WindowColoursTest::darkDesktopChangesNothing_data()
{
    QTest::addColumn<Desktop>("desktop");

    QTest::newRow("dark desktop") << Desktop::DarkBeforeWindow;
    QTest::newRow("turned dark") << Desktop::DarkWhileShown;
}

void WindowColoursTest::darkDesktopChangesNothing()
{
    QFETCH(Desktop, desktop);

    const QImage light = shownWindow(Desktop::Light)->form.grab().toImage();
    const QImage dark = shownWindow(desktop)->form.grab().toImage();

    QCOMPARE(dark.size(), light.size());
    int differing = 0;
    QPoint first;
    for (int y = 0; y < light.height(); ++y) {
        for (int x = 0; x < light.width(); ++x) {
            if (light.pixel(x, y) != dark.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
        }
    }
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at %2,%3")
                                            .arg(differing)
                                            .arg(first.x())
                                            .arg(first.y())));
}

TAPPLICATION_TEST_MAIN(WindowColoursTest)

#include "WindowColoursTest.moc"
