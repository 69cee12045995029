#include "TestMain.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWindow>
#include <QXmlStreamReader>
#include <filesystem>
#include <memory>

// The layout is read from the form file where it lies in the source tree, so the window is
// measured against the very file it is generated from.
#ifndef UNIT1_FORM_FILE
#error "UNIT1_FORM_FILE must name the window's form file"
#endif

namespace {

// Where each control of the form file lies in the window, in layout pixels: its geometry
// moved by the positions of the containers around it.
QList<std::pair<QString, QRect>> layoutGeometries()
{
    QFile file(QStringLiteral(UNIT1_FORM_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the form file %s", UNIT1_FORM_FILE);

    QList<std::pair<QString, QRect>> geometries;
    QList<QPoint> origins; // of the containers the reader is in, outermost first
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"widget") {
            origins.removeLast();
        } else if (xml.isStartElement() && xml.name() == u"widget") {
            geometries.append({xml.attributes().value(QLatin1String("name")).toString(), {}});
            origins.append(QPoint());
        } else if (xml.isStartElement() && xml.name() == u"rect") {
            QRect rect;
            while (xml.readNextStartElement()) {
                const int value = xml.readElementText().toInt();
                if (xml.name() == u"x")
                    rect.moveLeft(value);
                else if (xml.name() == u"y")
                    rect.moveTop(value);
                else if (xml.name() == u"width")
                    rect.setWidth(value);
                else if (xml.name() == u"height")
                    rect.setHeight(value);
            }
            // The window itself is the origin of everything in it, wherever its own
            // geometry says it sits.
            const QPoint parentOrigin = origins.size() > 1 ? origins[origins.size() - 2] : QPoint();
            if (origins.size() == 1)
                rect.moveTopLeft(QPoint());
            rect.translate(parentOrigin);
            origins.last() = rect.topLeft();
            geometries.last().second = rect;
        }
    }
    if (xml.hasError())
        qFatal("the form file does not parse: %s", qPrintable(xml.errorString()));
    return geometries;
}

// The width an edit has for its text: QLineEdit keeps two pixels clear on either side of it,
// besides the text margins it is given.
int textRoom(const QLineEdit* edit)
{
    const QMargins margins = edit->textMargins();
    return edit->width() - 2 * 2 - margins.left() - margins.right();
}

// A control's caption, and the width it has to show it in, in layout pixels.
struct Caption
{
    QString text;
    qreal room = 0;
};

Caption captionOf(const QWidget* control)
{
    const QStyle* style = control->style();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return {label->text(), qreal(label->contentsRect().width())};
    if (auto* box = qobject_cast<const QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return {box->text(),
                qreal(style->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width())};
    }
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return {
            button->text(),
            qreal(style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width())};
    }
    if (auto* group = qobject_cast<const QGroupBox*>(control)) {
        // The caption starts where the style puts it and may run up to the group's far edge.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return {group->title(), qreal(group->width() - label.left())};
    }
    if (auto* picker = qobject_cast<const QDateTimeEdit*>(control))
        return {picker->text(), qreal(textRoom(picker->findChild<QLineEdit*>()))};
    return {};
}

} // namespace

class WindowScalingTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void windowIsScaledAsAWhole();

    void controlsScaleWithTheWindow_data();
    void controlsScaleWithTheWindow();

    void captionsFit_data();
    void captionsFit();
    void comboBoxItemsFit_data();
    void comboBoxItemsFit();

private:
    // The factor the screen is scaled by, as the test run sets it.
    qreal m_factor = 1;
    VirtualKey m_key{std::filesystem::path()};
    std::unique_ptr<TForm1> m_form;
};

void WindowScalingTest::initTestCase()
{
    bool given = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    if (given)
        m_factor = factor;
    m_form = std::make_unique<TForm1>(m_key);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void WindowScalingTest::cleanupTestCase()
{
    m_form.reset();
}

void WindowScalingTest::windowIsScaledAsAWhole()
{
    QCOMPARE(m_form->windowHandle()->devicePixelRatio(), m_factor);
    QCOMPARE(m_form->size(), QSize(586, 368));

    // The window's picture is what the screen shows of it, one image pixel per device pixel.
    const QImage picture = m_form->grab().toImage();
    QCOMPARE(picture.size(), QSize(586, 368) * m_factor);

    // Text grows with everything else, so the layout and its captions keep their proportions.
    QCOMPARE(QFontInfo(m_form->font()).pixelSize(), 12);
}

void WindowScalingTest::controlsScaleWithTheWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("layout");

    const auto geometries = layoutGeometries();
    QVERIFY(geometries.size() > 30);
    for (const auto& [name, layout] : geometries)
        QTest::newRow(qPrintable(name)) << name << layout;
}

void WindowScalingTest::controlsScaleWithTheWindow()
{
    QFETCH(QString, name);
    QFETCH(QRect, layout);

    QWidget* control =
        m_form->objectName() == name ? m_form.get() : m_form->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);

    const qreal ratio = control->devicePixelRatioF();
    QCOMPARE(ratio, m_factor);
    const QRect inWindow(control->mapTo(m_form.get(), QPoint()), control->size());
    const QRect devicePixels(inWindow.topLeft() * ratio, inWindow.size() * ratio);
    QCOMPARE(devicePixels, QRect(layout.topLeft() * m_factor, layout.size() * m_factor));
    QCOMPARE(control->grab().size(), layout.size() * m_factor);
}

void WindowScalingTest::captionsFit_data()
{
    QTest::addColumn<QString>("name");

    for (const QWidget* control : m_form->findChildren<QWidget*>()) {
        if (!captionOf(control).text.isEmpty())
            QTest::newRow(qPrintable(control->objectName())) << control->objectName();
    }
}

void WindowScalingTest::captionsFit()
{
    QFETCH(QString, name);

    const QWidget* control = m_form->findChild<QWidget*>(name);
    const Caption caption = captionOf(control);
    const qreal width = QFontMetricsF(control->font()).horizontalAdvance(caption.text);
    QVERIFY2(width <= caption.room, qPrintable(QStringLiteral("'%1' is %2 pixels wide in %3")
                                                   .arg(caption.text)
                                                   .arg(width)
                                                   .arg(caption.room)));
}

void WindowScalingTest::comboBoxItemsFit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("item");

    for (const QComboBox* box : m_form->findChildren<QComboBox*>()) {
        for (int item = 0; item < box->count(); ++item)
            QTest::addRow("%s item %d", qPrintable(box->objectName()), item)
                << box->objectName() << item;
    }
}

void WindowScalingTest::comboBoxItemsFit()
{
    QFETCH(QString, name);
    QFETCH(int, item);

    // Whichever item a read puts up shows whole in the box's edit field.
    const auto* box = m_form->findChild<const QComboBox*>(name);
    const QString text = box->itemText(item);
    const qreal width = QFontMetricsF(box->font()).horizontalAdvance(text);
    const int room = textRoom(box->lineEdit());
    QVERIFY2(
        width <= room,
        qPrintable(QStringLiteral("'%1' is %2 pixels wide in %3").arg(text).arg(width).arg(room)));
}

TAPPLICATION_TEST_MAIN(WindowScalingTest)

#include "WindowScalingTest.moc"
