/*
 * Opens a warning box with texts from one sentence to 200 KB and checks its place on the screen,
 * its button and the text it shows. The call that opens the box blocks until it is closed, so a
 * timer started beforehand looks at the box from inside that wait, stores what it finds in local
 * variables and clicks the button. The checks run on those variables once the call has returned.
 */
#include "FittedMessageBox.h"

#include "TApplication.h"

#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

// A message box with a text of any length, as the operator sees it: whole on the screen, its
// button within it, and as much of the text as fits.
class FittedMessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void staysOnTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole"); // shown whole, or cut

        QTest::newRow("a sentence")
            << QStringLiteral("The key driver /d.so cannot be used.") << true;
        // The sentence is 26 characters long with its trailing blank, so 204800 / 26 gives 7876
        // repeats, or 204776 characters.
        QTest::newRow("200 KB of words")
            << QStringLiteral("Your key licence expired. ").repeated(200 * 1024 / 26) << false;
        // One word offers no blank to wrap at, unlike the row above.
        QTest::newRow("200 KB in one word") << QString(200 * 1024, QLatin1Char('x')) << false;
        QTest::newRow("5,000 lines") << QStringLiteral("line\n").repeated(5000) << false;
    }

    void staysOnTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);

        QRect frame;
        QRect button;
        QRect room;
        QString shown;
        // The box waits for the operator: look at it, then close it.
        QTimer watcher;
        watcher.setInterval(10);
        connect(&watcher, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A tick that comes before the box is up does nothing, and the next one tries again 10
            // ms later.
            if (box == nullptr || !box->isVisible())
                return;
            frame = box->frameGeometry();
            QAbstractButton* ok = box->buttons().value(0);
            button = QRect(ok->mapTo(box, QPoint(0, 0)), ok->size());
            room = box->screen()->availableGeometry();
            shown = box->text();
            // The click comes last because it closes the box, after which there is nothing left to
            // measure.
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        watcher.start();
        FittedMessageBox::warning(nullptr, QStringLiteral("title"), text);

        QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("the box %1,%2 %3x%4 on %5x%6")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())
                                                      .arg(room.width())
                                                      .arg(room.height())));
        QVERIFY(QRect(QPoint(0, 0), frame.size()).contains(button));
        if (whole) {
            QCOMPARE(shown, text);
        } else {
            QVERIFY(shown.size() < text.size());
            QVERIFY(shown.endsWith(QChar(0x2026)));
            // Without its final ellipsis, the shown text must be an unaltered beginning of the
            // full one.
            QVERIFY(text.startsWith(shown.chopped(1)));
        }
    }
};

int main(int argc, char* argv[])
{
    TApplication application(argv[0]);
    FittedMessageBoxTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FittedMessageBoxTest.moc"
