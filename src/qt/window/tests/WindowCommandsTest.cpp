/*
 * Clicks the window's buttons as an operator would and checks what the window shows afterwards,
 * with an image file or a scripted in-memory key in place of the hardware. The cancel and error
 * tests build a TForm1 of their own, while the exit test goes through TApplication::createForm()
 * and run(), because it checks how a run ends and that the window is destroyed with it. A form
 * reads through the key object it was given, so the key is declared first and outlives the form.
 */
#include "KeyImageFile.h"
#include "KeyMemory.h"
#include "MessageBoxCloser.h"
#include "TComboBox.h"
#include "TDateTimePicker.h"
#include "TEdit.h"
#include "TestMain.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Every control's state that the operator can see, one line per control.
QStringList snapshot(const QWidget& form)
{
    QStringList lines;
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        // isVisibleTo() tells whether the control shows whenever the form does, so the result does
        // not hang on the form being on screen. A finished line reads, for example, "Edit2 shown
        // text ' K0042'"; cancelEmptiesOnlyKeyNumber() searches for exactly this wording, so the
        // two must change together.
        QString line = name + (widget->isVisibleTo(&form) ? QStringLiteral(" shown") : " hidden");
        if (auto* edit = qobject_cast<const QLineEdit*>(widget))
            line += QStringLiteral(" text '%1'").arg(edit->text());
        else if (auto* box = qobject_cast<const QComboBox*>(widget))
            line += QStringLiteral(" item %1 text '%2'")
                        .arg(box->currentIndex())
                        .arg(box->currentText());
        else if (auto* check = qobject_cast<const QCheckBox*>(widget))
            line += check->isChecked() ? QStringLiteral(" checked") : QStringLiteral(" unchecked");
        else if (auto* picker = qobject_cast<const QDateTimeEdit*>(widget))
            line += QStringLiteral(" date ") + picker->date().toString(Qt::ISODate);
        lines.append(line);
    }
    return lines;
}

// A key whose reads either deliver from an in-memory image or fail by throwing, as a broken
// driver might.
class ScriptedKey : public KeyMemory
{
public:
    QByteArray image;
    // When set, read() throws this text as a std::runtime_error before it touches the image.
    // failWithoutMessage is looked at first and wins if both are set.
    std::optional<std::string> failure;
    bool failWithoutMessage = false;

    bool read(std::int32_t address, std::int32_t count, char* buffer) override
    {
        // An int is not a std::exception, so there is no what() text for the error box to show.
        if (failWithoutMessage)
            throw 42;
        if (failure)
            throw std::runtime_error(*failure);
        // Copies up to the end of the image and succeeds on a full count alone: with 10 bytes, a
        // read of 4 at address 8 delivers 2 and returns false. An empty image fails a read of one
        // byte or more.
        std::int32_t i = 0;
        for (; i < count && address + i < image.size(); ++i)
            buffer[i] = image[address + i];
        return i == count;
    }
};

} // namespace

class WindowCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void cancelEmptiesOnlyKeyNumber_data();
    void cancelEmptiesOnlyKeyNumber();

    void exitAndCloseEndTheRun_data();
    void exitAndCloseEndTheRun();

    void errorInHandlerIsShownAndWindowGoesOn_data();
    void errorInHandlerIsShownAndWindowGoesOn();
};

void WindowCommandsTest::cancelEmptiesOnlyKeyNumber_data()
{
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("operatorTicks");
    QTest::addColumn<QString>("keyNumber");

    // Before a read the field is empty already, so cancel must change nothing at all. The last row
    // adds two clicks by hand, to show that cancel keeps the operator's own changes to the packs
    // too.
    QTest::newRow("before any read") << false << false << QString();
    QTest::newRow("after a read") << true << false << QStringLiteral(" K0042");
    QTest::newRow("after a read and ticked packs") << true << true << QStringLiteral(" K0042");
}

void WindowCommandsTest::cancelEmptiesOnlyKeyNumber()
{
    QFETCH(bool, read);
    QFETCH(bool, operatorTicks);
    QFETCH(QString, keyNumber);

    KeyImageFile file;
    // Every field set away from the window's initial state.
    file.write(fullKeyImage());
    VirtualKey key(std::filesystem::path(file.path().toStdString()));
    TForm1 form(key);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Taken once the window is exposed, so that nothing that happens while it is being shown
    // counts as an effect of the read.
    const QStringList initial = snapshot(form);

    if (read)
        QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    if (operatorTicks) {
        QTest::mouseClick(form.findChild<QCheckBox*>("CheckBox5"), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QCheckBox*>("CheckBox6"), Qt::LeftButton);
    }
    TEdit* edit2 = form.findChild<TEdit*>("Edit2");
    QCOMPARE(edit2->text(), keyNumber);
    QStringList expected = snapshot(form);
    // Guards the rows against a read that silently did nothing.
    QCOMPARE(expected != initial, read);

    QTest::mouseClick(form.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);

    // Alters the one line that cancel may change and keeps the rest as it stood before the click.
    // In the row without a read the searched text and its replacement are the same, so the list
    // stays as it is.
    expected.replaceInStrings(QStringLiteral("Edit2 shown text '%1'").arg(keyNumber),
                              QStringLiteral("Edit2 shown text ''"));
    QCOMPARE(snapshot(form), expected);
    QCOMPARE(edit2->text(), QString());
}

void WindowCommandsTest::exitAndCloseEndTheRun_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<int>("closings");

    // The exit button ends the run without the form's closing signal, the close box with exactly
    // one.
    QTest::newRow("exit button") << false << 0;
    QTest::newRow("close box") << true << 1;
}

void WindowCommandsTest::exitAndCloseEndTheRun()
{
    QFETCH(bool, closeBox);
    QFETCH(int, closings);

    TApplication* application = TApplication::instance();
    VirtualKey key{std::filesystem::path()};
    // createForm() fills in the global Form1. The QPointer copied from it turns null when the
    // window is destroyed, so it can still be asked after run() has returned.
    application->createForm(Form1, key);
    QPointer<TForm1> form = Form1;

    // Connected after the form file's own binding, so this sees what FormClose left.
    int closeEvents = 0;
    std::optional<TCloseAction> actionAfterFormClose;
    connect(form, &TForm::closing, form, [&](TCloseAction& action) {
        ++closeEvents;
        actionAfterFormClose = action;
    });
    bool stillOpenAfterRequest = false;
    // run() blocks, so the request is queued here and carried out once the event loop turns. The
    // locals captured by reference stay valid because run() returns within this function.
    QTimer::singleShot(0, form, [&] {
        if (!QTest::qWaitForWindowExposed(form))
            return;
        if (closeBox)
            form->close();
        else
            QTest::mouseClick(form->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        // Ending the loop destroys nothing yet: the window goes when run() shuts down.
        stillOpenAfterRequest = !form.isNull();
    });
    // Ends a run that the steps above failed to end, so that the failure is reported.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, application, [application] { application->exit(1); });
    // After 20 seconds exit(1) makes run() return 1, and the comparison with 0 below fails instead
    // of the test hanging.
    watchdog.start(20000);

    const int exitCode = application->run();
    watchdog.stop();

    QCOMPARE(exitCode, 0);
    QVERIFY(stillOpenAfterRequest);
    QCOMPARE(closeEvents, closings);
    // Without a closing signal the optional stays empty, so the action is compared for the close
    // box alone.
    if (closings > 0)
        QVERIFY(actionAfterFormClose == TCloseAction::caFree);
    QVERIFY(form.isNull());
    QCOMPARE(Form1, nullptr);
}

void WindowCommandsTest::errorInHandlerIsShownAndWindowGoesOn_data()
{
    QTest::addColumn<bool>("standardError");
    QTest::addColumn<QString>("message");

    QTest::newRow("standard exception") << true << QStringLiteral("the key went away");
    QTest::newRow("anything else thrown") << false << QString();
}

void WindowCommandsTest::errorInHandlerIsShownAndWindowGoesOn()
{
    QFETCH(bool, standardError);
    QFETCH(QString, message);

    ScriptedKey key;
    TForm1 form(key);
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* read = form.findChild<QPushButton*>("Button1");
    auto* edit2 = form.findChild<TEdit*>("Edit2");

    // Set after the form was built: the form holds on to this same key object, so the next click
    // meets the failure.
    if (standardError)
        key.failure = message.toStdString();
    else
        key.failWithoutMessage = true;
    {
        // In place before the click that raises the box, and gone at the end of this block, so
        // that it plays no part in the second read.
        MessageBoxCloser closer;
        QTest::mouseClick(read, Qt::LeftButton);
        QCOMPARE(closer.count, 1);
        QCOMPARE(closer.icon, QMessageBox::Critical);
        if (standardError)
            QCOMPARE(closer.text, message);
        else
            QVERIFY(!closer.text.isEmpty());
    }
    QVERIFY(form.isVisible());

    // The same window reads again once the key works.
    key.failure.reset();
    key.failWithoutMessage = false;
    // The image holds "67890", and the window shows it with a blank in front, as " 67890".
    key.image = qBytesOf(KeyImage().put(FieldGroup::KeyNumber, "67890"));
    QTest::mouseClick(read, Qt::LeftButton);
    QCOMPARE(edit2->text(), QStringLiteral(" 67890"));
    QVERIFY(form.isVisible());
}

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included
// below, after the class definition.
TAPPLICATION_TEST_MAIN(WindowCommandsTest)

#include "WindowCommandsTest.moc"
