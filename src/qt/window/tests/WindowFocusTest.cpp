/*
 * Checks where the keyboard focus goes: at the start of a run, along a full round of Tab and
 * Shift+Tab, and on a click into the read-only edits. The tests compare object names taken from
 * the application's focus widget, which is why the window has to be active before the first key is
 * sent. The start-up test lets TApplication create, show and destroy the window; the others share
 * m_form, built by showActive() and dropped by cleanup().
 */
#include "TEdit.h"
#include "TestMain.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QClipboard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>

namespace {

QString focusName()
{
    // Null when no widget of the program has the focus; the placeholder then appears in the
    // failure message in place of a name.
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QStringLiteral("(no focus)");
}

QStringList packs(const QStringList& hidden)
{
    // CheckBox4 to CheckBox13 in ascending order, which is also the order Tab visits them: ten
    // names, or nine with CheckBox10 hidden.
    QStringList names;
    for (int i = 4; i <= 13; ++i) {
        const QString name = QStringLiteral("CheckBox%1").arg(i);
        if (!hidden.contains(name))
            names.append(name);
    }
    return names;
}

} // namespace

class WindowFocusTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void runShowsWindowCentredWithFocusInKeyNumber();

    void tabWalk_data();
    void tabWalk();

    void readOnlyEditsSelectAndCopy_data();
    void readOnlyEditsSelectAndCopy();

private:
    void showActive();

    // Declared before m_form, so that it is destroyed after the form that reads through it.
    VirtualKey m_key{std::filesystem::path()};
    std::unique_ptr<TForm1> m_form;
};

void WindowFocusTest::cleanup()
{
    // Runs after each test and each data row, so no window is left to hold the focus in the next
    // one. Harmless after the start-up test, which leaves m_form null.
    m_form.reset();
}

void WindowFocusTest::showActive()
{
    m_form = std::make_unique<TForm1>(m_key);
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void WindowFocusTest::runShowsWindowCentredWithFocusInKeyNumber()
{
    TApplication* application = TApplication::instance();
    application->createForm(Form1, m_key);
    QPointer<TForm1> form = Form1;
    // Counting begins after createForm(), so the 1 expected below means that run() itself shows
    // the window, and does so once.
    int shows = 0;
    connect(form, &TForm::shown, form, [&shows] { ++shows; });

    bool active = false;
    QString focusAtStart;
    QRect frame;
    // Focus and frame are recorded while the window is still alive, because run() destroys it
    // before returning.
    QTimer::singleShot(0, form, [&] {
        active = QTest::qWaitForWindowActive(form);
        focusAtStart = focusName();
        frame = form->frameGeometry();
        application->terminate();
    });
    // Ends a run that the steps above failed to end, so that the failure is reported.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, application, [application] { application->exit(1); });
    watchdog.start(20000);

    QCOMPARE(application->run(), 0);
    watchdog.stop();

    QVERIFY(active);
    QCOMPARE(focusAtStart, QStringLiteral("Edit2"));
    QCOMPARE(shows, 1);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    // Leaves room for whole-pixel rounding: one pixel off in both directions gives 1 + 1 = 2 and
    // passes, two and one give 3 and fail.
    QVERIFY2((frame.center() - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("window centre %1,%2, screen centre %3,%4")
                            .arg(frame.center().x())
                            .arg(frame.center().y())
                            .arg(screenCentre.x())
                            .arg(screenCentre.y())));
    QVERIFY(form.isNull());
}

void WindowFocusTest::tabWalk_data()
{
    QTest::addColumn<QStringList>("hidden");
    // The stops after Edit2, the last one being Edit2 again.
    QTest::addColumn<QStringList>("forward");

    const QStringList buttons{"Button1", "BitBtn2", "BitBtn1"};
    const QStringList sms{"CheckBox10"};

    // Ten packs, Edit10, three buttons and Edit2 make 15 stops. The controls of the version area
    // are disabled at first, so Tab passes them by.
    QTest::newRow("initial state")
        << QStringList() << packs({}) + QStringList{"Edit10"} + buttons + QStringList{"Edit2"};
    QTest::newRow("SMS pack hidden")
        << sms << packs(sms) + QStringList{"Edit10"} + buttons + QStringList{"Edit2"};
}

void WindowFocusTest::tabWalk()
{
    QFETCH(QStringList, hidden);
    QFETCH(QStringList, forward);

    showActive();
    for (const QString& name : hidden)
        m_form->findChild<QWidget*>(name)->hide();
    QCOMPARE(focusName(), QStringLiteral("Edit2"));

    QStringList walked;
    // The focus moves with each key, so the receiver is asked for anew each time round.
    for (qsizetype i = 0; i < forward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.append(focusName());
    }
    QCOMPARE(walked, forward);

    // Backward from Edit2 is the same round the other way.
    QStringList backward(forward.rbegin() + 1, forward.rend());
    backward.append(QStringLiteral("Edit2"));
    walked.clear();
    for (qsizetype i = 0; i < backward.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        walked.append(focusName());
    }
    QCOMPARE(walked, backward);
}

void WindowFocusTest::readOnlyEditsSelectAndCopy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("Edit2") << QStringLiteral("Edit2") << QStringLiteral(" 12345");
    QTest::newRow("Edit10") << QStringLiteral("Edit10") << QStringLiteral("AB1234");
}

void WindowFocusTest::readOnlyEditsSelectAndCopy()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    showActive();
    TEdit* edit = m_form->findChild<TEdit*>(name);
    QVERIFY(edit != nullptr);
    edit->setText(text);
    // Start away from the field, so that the click has to bring the focus.
    m_form->findChild<QWidget*>(QStringLiteral("CheckBox4"))->setFocus();

    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);

    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit->selectedText(), text);
    // Emptied first, so that text left from earlier cannot pass for the copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text);

    // Nothing the operator types, deletes, cuts or pastes reaches the text.
    QApplication::clipboard()->setText(QStringLiteral("zz"));
    // All the text is still selected here. In an editable field "x9" would replace it, Backspace
    // would leave "x", Home and Delete would empty the field and the paste would bring "zz", so a
    // field that took the keys would not end with its old text.
    QTest::keyClicks(edit, QStringLiteral("x9"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), text);
}

// The application object is built before the test object and destroyed after it, so the widgets
// the test owns live within its lifetime.
TAPPLICATION_TEST_MAIN(WindowFocusTest)

#include "WindowFocusTest.moc"
