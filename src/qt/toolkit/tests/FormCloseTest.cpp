#include "TApplication.h"
#include "TForm.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(TCloseAction)

namespace {

// A form whose close handler answers with a chosen close action.
class ClosingForm : public TForm
{
public:
    explicit ClosingForm(TCloseAction answer)
    {
        connect(this, &TForm::closing, this, [answer](TCloseAction& action) { action = answer; });
    }
};

// What became of a form that was asked to close while the application ran.
struct Outcome
{
    bool closeEndedTheRun = false;
    bool aliveAtLoopEnd = false;
    bool visibleAtLoopEnd = false;
    bool minimizedAtLoopEnd = false;
    int exitCode = -1;
};

// Runs the application with a main form that answers `mainAnswer` and a second form that
// answers `secondAnswer`, and closes one of them once the loop runs. The loop is ended by the
// close or, failing that, by the event queued right after it, which comes after any deferred
// deletion the close asked for.
Outcome closeWhileRunning(TCloseAction mainAnswer, bool closeSecond, TCloseAction secondAnswer)
{
    TApplication* application = TApplication::instance();
    ClosingForm* mainForm = nullptr;
    ClosingForm* second = nullptr;
    application->createForm(mainForm, mainAnswer);
    application->createForm(second, secondAnswer);
    QPointer<TForm> closed = closeSecond ? static_cast<TForm*>(second) : mainForm;

    Outcome outcome;
    outcome.closeEndedTheRun = true;
    // Calls still queued when the run ends die with this, not in the next run.
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        if (closeSecond)
            second->show();
        closed->close();
        QMetaObject::invokeMethod(
            &context,
            [&] {
                outcome.closeEndedTheRun = false;
                application->terminate();
            },
            Qt::QueuedConnection);
    });
    QObject::connect(application, &QCoreApplication::aboutToQuit, &context, [&] {
        outcome.aliveAtLoopEnd = !closed.isNull();
        outcome.visibleAtLoopEnd = closed && closed->isVisible();
        outcome.minimizedAtLoopEnd = closed && closed->isMinimized();
    });
    outcome.exitCode = application->run();
    return outcome;
}

} // namespace

class FormCloseTest : public QObject
{
    Q_OBJECT

private slots:
    void closingTheMainFormEndsTheRun_data();
    void closingTheMainFormEndsTheRun();
    void otherFormsCarryOutTheirCloseAction_data();
    void otherFormsCarryOutTheirCloseAction();
};

void FormCloseTest::closingTheMainFormEndsTheRun_data()
{
    QTest::addColumn<TCloseAction>("answer");
    QTest::addColumn<bool>("ends");

    QTest::newRow("caFree") << TCloseAction::caFree << true;
    QTest::newRow("caHide") << TCloseAction::caHide << true;
    QTest::newRow("caMinimize") << TCloseAction::caMinimize << true;
    QTest::newRow("caNone") << TCloseAction::caNone << false;
}

void FormCloseTest::closingTheMainFormEndsTheRun()
{
    QFETCH(TCloseAction, answer);
    QFETCH(bool, ends);

    const Outcome outcome = closeWhileRunning(answer, false, TCloseAction::caHide);

    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.closeEndedTheRun, ends);
    // Whatever its close action, the main form lives on until the application shuts down, and
    // a refused close leaves it on screen.
    QVERIFY(outcome.aliveAtLoopEnd);
    QCOMPARE(outcome.visibleAtLoopEnd, !ends);
    QVERIFY(!outcome.minimizedAtLoopEnd);
}

void FormCloseTest::otherFormsCarryOutTheirCloseAction_data()
{
    QTest::addColumn<TCloseAction>("answer");
    QTest::addColumn<bool>("alive");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("minimized");

    QTest::newRow("caFree") << TCloseAction::caFree << false << false << false;
    QTest::newRow("caHide") << TCloseAction::caHide << true << false << false;
    QTest::newRow("caMinimize") << TCloseAction::caMinimize << true << true << true;
    QTest::newRow("caNone") << TCloseAction::caNone << true << true << false;
}

void FormCloseTest::otherFormsCarryOutTheirCloseAction()
{
    QFETCH(TCloseAction, answer);
    QFETCH(bool, alive);
    QFETCH(bool, visible);
    QFETCH(bool, minimized);

    const Outcome outcome = closeWhileRunning(TCloseAction::caFree, true, answer);

    QCOMPARE(outcome.exitCode, 0);
    QVERIFY(!outcome.closeEndedTheRun);
    QCOMPARE(outcome.aliveAtLoopEnd, alive);
    QCOMPARE(outcome.visibleAtLoopEnd, visible);
    QCOMPARE(outcome.minimizedAtLoopEnd, minimized);
}

int main(int argc, char* argv[])
{
    TApplication application(argv[0]);
    FormCloseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FormCloseTest.moc"
