#include "TestMain.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <filesystem>
#include <memory>

// Whatever face stands in for the form's Song face on this machine, at this screen's pixel
// ratio, must draw every caption of the window: each character from that face itself, none as
// a missing-glyph box, and at the size the form asks for. The test runs as it is, on a scaled
// screen and with only outline faces installed (see CMakeLists.txt).

namespace {

// Every text the window can show in a control, by the control's name: captions, titles and
// all items of the lists.
QStringList textsOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return {label->text()};
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return {button->text()};
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return {group->title()};
    if (auto* picker = qobject_cast<const QDateTimeEdit*>(control))
        return {picker->text()};
    if (auto* box = qobject_cast<const QComboBox*>(control)) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }
    return {};
}

// The rows of ink that `image` shows: from the first to the last row with a dark pixel.
int inkHeight(const QImage& image)
{
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

} // namespace

class CaptionFontTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyCharacterComesFromTheFaceDrawn_data();
    void everyCharacterComesFromTheFaceDrawn();
    void captionsAreDrawnAtTheFormsSize_data();
    void captionsAreDrawnAtTheFormsSize();
    void captionsAreCrispOnUnscaledScreens_data();
    void captionsAreCrispOnUnscaledScreens();

private:
    void addLabelRows();

    VirtualKey m_key{std::filesystem::path()};
    std::unique_ptr<TForm1> m_form;
};

void CaptionFontTest::init()
{
    m_form = std::make_unique<TForm1>(m_key);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void CaptionFontTest::cleanup()
{
    m_form.reset();
}

void CaptionFontTest::everyCharacterComesFromTheFaceDrawn_data()
{
    QTest::addColumn<QString>("name");

    TForm1 form(m_key);
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        if (!control->objectName().startsWith(QLatin1String("qt_")) && !textsOf(control).isEmpty())
            QTest::newRow(qPrintable(control->objectName())) << control->objectName();
    }
}

void CaptionFontTest::everyCharacterComesFromTheFaceDrawn()
{
    QFETCH(QString, name);

    const QWidget* control = m_form->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    const QString face = QRawFont::fromFont(control->font()).familyName();
    for (const QString& text : textsOf(control)) {
        QTextLayout layout(text, control->font(), m_form.get());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            // Qt draws what the face lacks from another face, or as a box where no face has it.
            QVERIFY2(run.rawFont().familyName().compare(face, Qt::CaseInsensitive) == 0,
                     qPrintable(QStringLiteral("'%1' is partly drawn in %2, not in %3")
                                    .arg(text, run.rawFont().familyName(), face)));
            QVERIFY2(
                !run.glyphIndexes().contains(0),
                qPrintable(
                    QStringLiteral("%1 has no glyph for a character of '%2'").arg(face, text)));
        }
    }
}

void CaptionFontTest::addLabelRows()
{
    QTest::addColumn<QString>("name");

    // Labels are exactly one line of the form's font high and draw in black.
    TForm1 form(m_key);
    for (const QLabel* label : form.findChildren<QLabel*>())
        QTest::newRow(qPrintable(label->objectName())) << label->objectName();
}

void CaptionFontTest::captionsAreDrawnAtTheFormsSize_data()
{
    addLabelRows();
}

void CaptionFontTest::captionsAreDrawnAtTheFormsSize()
{
    QFETCH(QString, name);

    QLabel* label = m_form->findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    // Grabbed at the screen's pixel ratio, as the screen shows it. A face that cannot grow
    // with the screen draws its glyphs at the unscaled size, in the middle half of a scaled label.
    const QImage image = label->grab().toImage();
    const int height = inkHeight(image);
    QVERIFY2(height * 3 >= image.height() * 2,
             qPrintable(QStringLiteral("%1 of %2 pixel rows inked, in %3")
                            .arg(height)
                            .arg(image.height())
                            .arg(QRawFont::fromFont(label->font()).familyName())));
}

void CaptionFontTest::captionsAreCrispOnUnscaledScreens_data()
{
    addLabelRows();
}

void CaptionFontTest::captionsAreCrispOnUnscaledScreens()
{
    QFETCH(QString, name);

    QLabel* label = m_form->findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    if (label->devicePixelRatioF() != 1.0)
        QSKIP("on a scaled screen the Song face is drawn from its outlines, smoothed");
    // Like the Song face's own 12-pixel glyphs: every pixel is the text's colour or the
    // background's, none a shade between that smoothing would leave.
    const QImage image = label->grab().toImage();
    const QRgb text = label->palette().color(QPalette::WindowText).rgb();
    const QRgb background = image.pixel(0, 0);
    int shades = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            shades += pixel != text && pixel != background ? 1 : 0;
        }
    }
    QCOMPARE(shades, 0);
}

TAPPLICATION_TEST_MAIN(CaptionFontTest)

#include "CaptionFontTest.moc"
