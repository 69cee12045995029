/*
 * Runs the window over a separate key host whose driver is told through environment variables how
 * to misbehave, and checks what the operator sees. A host takes these settings as it starts, so
 * setMischief() comes before the HostedKey is made, or before the read that starts a new host.
 * Reads finish some time after the click, so the tests wait for a field or a message box with a
 * time limit. The closing tests measure how long a hanging driver can hold up the end of the
 * window or the program.
 */
#include "HostLimits.h"
#include "HostedKey.h"
#include "KeyWindow.h"
#include "MessageBoxCloser.h"
#include "TApplication.h"
#include "TEdit.h"
#include "TestHost.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

// The window over a driver that misbehaves, as the operator sees it: one message that names the
// driver and what happened, a window that keeps answering and reads again, and 退出 that ends
// the program at once.

namespace {

// An upper limit in milliseconds; the waits end as soon as their condition holds.
constexpr int kWait = 10000;

void setMischief(const char* mischief, const char* address = nullptr)
{
    // Child processes inherit the environment, which is how the settings reach the host. Without
    // an address the variable is removed, so one set by an earlier test does not linger.
    qputenv("MISCHIEF", mischief);
    if (address != nullptr)
        qputenv("MISCHIEF_ADDRESS", address);
    else
        qunsetenv("MISCHIEF_ADDRESS");
}

QString keyNumber(TForm1& form)
{
    return control<TEdit>(form, "Edit2")->text();
}

void clickRead(TForm1& form)
{
    control<QPushButton>(form, "Button1")->click();
}

} // namespace

class HostedWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void faultIsToldOnceAndTheNextReadWorks_data();
    void faultIsToldOnceAndTheNextReadWorks();
    void clicksDuringAReadDoNotQueue();
    void closingEndsAHangingDriverAtOnce_data();
    void closingEndsAHangingDriverAtOnce();
    void quitDuringAHangingReadEndsTheProgramWithStatusZero();

private:
    QTemporaryDir m_directory;
    QString m_image;
};

void HostedWindowTest::init()
{
    m_image = m_directory.filePath(QStringLiteral("key.img"));
    // The directory is shared by the tests, and QFile::copy() does not overwrite, so the earlier
    // image goes first. On the first run there is nothing to remove, and the result is ignored.
    QFile::remove(m_image);
    QVERIFY(QFile::copy(SAMPLE_KEY, m_image));
    qputenv("MISCHIEF_KEY_IMAGE", QFile::encodeName(m_image));
    // clicksDuringAReadDoNotQueue() counts on this value: ten reads of 150 ms make up its lower
    // bound of 1500 ms.
    qputenv("MISCHIEF_DELAY_MS", "150");
    setMischief("");
}

// The messages are compared as a whole, so wording, figures and punctuation must match exactly.
void HostedWindowTest::faultIsToldOnceAndTheNextReadWorks_data()
{
    QTest::addColumn<QByteArray>("mischief");
    QTest::addColumn<QString>("message");   // after "The key driver <path> "
    QTest::addColumn<QString>("keyNumber"); // the first read made before the fault stands

    const QString again = QStringLiteral(
        " Check that the key is attached and read again; if it happens again, ask the key vendor "
        "for a fixed driver. The read goes on as with no key attached; the next read starts the "
        "driver afresh.");
    const QString sample = QStringLiteral(" T0417");
    QTest::newRow("crash") << QByteArray("crash")
                           << "stopped during a read: its host was ended by signal 11 "
                              "(Segmentation fault)." +
                                  again
                           << sample;
    QTest::newRow("abort") << QByteArray("abort")
                           << "stopped during a read: its host was ended by signal 6 (Aborted)." +
                                  again
                           << sample;
    QTest::newRow("exit(0)") << QByteArray("exit")
                             << "stopped during a read: its host exited with status 0." + again
                             << sample;
    for (const char* bytes : {"16", "64", "4096"})
        QTest::newRow(qPrintable(QStringLiteral("overrun of %1").arg(bytes)))
            << QByteArray("overrun-") + bytes
            << QStringLiteral("wrote past the end of a read's buffer (%1 bytes past the 10 asked "
                              "for at address 29), and was stopped.")
                       .arg(bytes) +
                   again
            << sample;
    // A row of its own, because the message says "1 byte" in the singular.
    QTest::newRow("overrun of 1") << QByteArray("overrun-1")
                                  << "wrote past the end of a read's buffer (1 byte past the 10 "
                                     "asked for at address 29), and was stopped." +
                                         again
                                  << sample;
    // The message gives a lower bound here: the driver is told to overrun by 9000 bytes, and 8192
    // are reported as certain.
    QTest::newRow("overrun past the guard")
        << QByteArray("overrun-9000")
        << "wrote past the end of a read's buffer (at least 8192 bytes past the 10 asked for at "
           "address 29), and was stopped." +
               again
        << sample;
    for (const char* mischief : {"forge-frames", "channel-garbage"})
        QTest::newRow(mischief) << QByteArray(mischief)
                                << "was stopped during a read: its key host sent what it must "
                                   "not." +
                                       again
                                << sample;
    // The 2 s limit is well below kWait, so the box has time to appear.
    QTest::newRow("read hangs") << QByteArray("read-hangs")
                                << "did not answer a read within 2 s, and was stopped." + again
                                << sample;
}

void HostedWindowTest::faultIsToldOnceAndTheNextReadWorks()
{
    QFETCH(QByteArray, mischief);
    QFETCH(QString, message);
    QFETCH(QString, keyNumber);

    // The host takes its settings as it starts, with the window. The record date's read
    // (address 29) is the one that fails; the key number came before.
    setMischief(mischief.constData(), "29");
    MessageBoxCloser closer;
    // Declared before the form, so the key is destroyed after the window that uses it.
    HostedKey key(identifyDriver(MISBEHAVING_DRIVER), testHost(KEY_HOST));
    TForm1 form(key);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clickRead(form);
    QTRY_COMPARE_WITH_TIMEOUT(closer.count, 1, kWait);
    QCOMPARE(closer.text, QStringLiteral("The key driver " MISBEHAVING_DRIVER " ") + message);
    // The fetched keyNumber hides the function of the same name, hence the leading colons.
    QCOMPARE(::keyNumber(form), keyNumber);

    // A fresh host reads the next key in full, and says nothing more.
    setMischief("");
    QFile::remove(m_image);
    QVERIFY(QFile::copy(SAMPLE_KEY, m_image));
    // Emptied so that the number left by the first read cannot satisfy the wait below.
    control<TEdit>(form, "Edit2")->setText(QString());
    clickRead(form);
    QTRY_COMPARE_WITH_TIMEOUT(::keyNumber(form), QStringLiteral(" T0417"), kWait);
    // The same closer has watched both reads, so a count of 1 means the second one raised no box.
    QCOMPARE(closer.count, 1);
}

void HostedWindowTest::clicksDuringAReadDoNotQueue()
{
    // Ten slow reads take 1.5 s; the window answers meanwhile, and the fields change at the end.
    setMischief("slow-reads");
    MessageBoxCloser closer;
    HostedKey key(identifyDriver(MISBEHAVING_DRIVER), testHost(KEY_HOST));
    TForm1 form(key);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QElapsedTimer clock;
    clock.start();
    // The clicks come about 100 ms apart, so the second and third fall within the first read.
    for (int click = 0; click < 3; ++click) {
        clickRead(form);
        QTest::qWait(100);
    }
    // After some 300 ms the field is still empty, so the number is not shown while the read goes
    // on.
    QCOMPARE(::keyNumber(form), QString());
    QTRY_COMPARE_WITH_TIMEOUT(::keyNumber(form), QStringLiteral(" T0417"), kWait);
    QVERIFY2(clock.elapsed() >= 1500, qPrintable(QString::number(clock.elapsed())));

    // Were a click queued, the key number would come back to the sample after this other key.
    QFile image(m_image);
    QVERIFY(image.open(QIODevice::ReadWrite));
    // Overwrites five bytes of the image in place; the window shows them after a blank, as "
    // 99999".
    image.seek(10);
    image.write("99999");
    image.close();
    clickRead(form);
    QTRY_COMPARE_WITH_TIMEOUT(::keyNumber(form), QStringLiteral(" 99999"), kWait);
    // Longer than one slow read of 1.5 s, so a read left over from the earlier clicks would have
    // finished and shown its number.
    QTest::qWait(2000);
    QCOMPARE(::keyNumber(form), QStringLiteral(" 99999"));
    QCOMPARE(closer.count, 0);
}

void HostedWindowTest::closingEndsAHangingDriverAtOnce_data()
{
    QTest::addColumn<QByteArray>("mischief");
    QTest::addColumn<bool>("read"); // close while a read is pending, or after one

    QTest::newRow("read hangs") << QByteArray("read-hangs") << true;
    QTest::newRow("open hangs") << QByteArray("open-hangs") << false;
    QTest::newRow("close hangs") << QByteArray("close-hangs") << false;
}

void HostedWindowTest::closingEndsAHangingDriverAtOnce()
{
    QFETCH(QByteArray, mischief);
    QFETCH(bool, read);

    MessageBoxCloser closer;
    setMischief(mischief.constData());
    HostedKey key(identifyDriver(MISBEHAVING_DRIVER), testHost(KEY_HOST));
    QPointer<TForm1> form = new TForm1(key);
    // Closing then deletes the form, so the guarded pointer turning null marks the end of the
    // window.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // Each mischief needs its own lead-up. For a hanging close, one read is completed first, so
    // that closing is what remains; for a hanging read, the click is left pending; for a hanging
    // open, no click is made.
    if (mischief == "close-hangs") {
        clickRead(*form);
        QTRY_COMPARE_WITH_TIMEOUT(::keyNumber(*form), QStringLiteral(" T0417"), kWait);
    } else if (read) {
        clickRead(*form);
    }
    // Gives the host time to get into the call that hangs before the window is closed.
    QTest::qWait(300);

    // The close box.
    QElapsedTimer clock;
    clock.start();
    form->close();
    QTRY_VERIFY_WITH_TIMEOUT(form.isNull(), kWait);
    // One second is less than the 2 s allowed for a read, so the window did not simply wait for
    // that limit to pass.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(closer.count, 0);
}

void HostedWindowTest::quitDuringAHangingReadEndsTheProgramWithStatusZero()
{
    setMischief("read-hangs");
    HostedKey key(identifyDriver(MISBEHAVING_DRIVER), testHost(KEY_HOST));
    TApplication* application = TApplication::instance();
    application->createForm(Form1, key);
    QElapsedTimer clock;
    // Neither timer fires until run() turns the event loop. The read starts at 200 ms and the exit
    // click follows at 500 ms, well within the 2 s limit, so the read is still hanging.
    QTimer::singleShot(200, [&] { clickRead(*Form1); });
    QTimer::singleShot(500, [&] {
        // Started at the click, so the time checked after run() covers only the quitting and not
        // the 500 ms before it.
        clock.start();
        control<QPushButton>(*Form1, "BitBtn1")->click();
    });
    const int status = application->run();
    QCOMPARE(status, 0);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
}

TAPPLICATION_TEST_MAIN(HostedWindowTest)
#include "HostedWindowTest.moc"
