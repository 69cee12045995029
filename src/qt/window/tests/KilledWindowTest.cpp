#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/types.h>

// A window killed outright, with no chance to end its key host, while the driver hangs in the
// host: the host must end with it.

namespace {

constexpr int kTimeout = 30000;
// The host ends as the kernel ends the window; a second is ample even on a loaded machine.
constexpr int kHostEnds = 1000;

// The process id in a file that the driver writes as it starts to hang; 0 until it is whole.
qint64 processInMark(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    return text.endsWith('\n') ? text.trimmed().toLongLong() : 0;
}

// A process's parent and state from /proc; an empty state once the process is gone.
struct ProcessState
{
    qint64 parent = 0;
    char state = 0;
};

ProcessState stateOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // "pid (name) state ppid ...": the name may hold blanks, so count from its closing bracket.
    const QByteArray text = file.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 2 || fields[0].isEmpty())
        return {};
    return {fields[1].toLongLong(), fields[0][0]};
}

// Whether `ancestor` started `pid`, or started what started it.
bool descendsFrom(qint64 pid, qint64 ancestor)
{
    for (qint64 parent = stateOf(pid).parent; parent > 1; parent = stateOf(parent).parent) {
        if (parent == ancestor)
            return true;
    }
    return false;
}

// Gone, or a zombie that nobody has reaped yet: either way it runs no more.
bool ended(qint64 pid)
{
    const char state = stateOf(pid).state;
    return state == 0 || state == 'Z' || state == 'X';
}

} // namespace

class KilledWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void takesItsHostWithIt_data();
    void takesItsHostWithIt();
};

void KilledWindowTest::takesItsHostWithIt_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("mischief");

    // The program opens the driver as its window shows; the reading window also presses 读狗.
    QTest::newRow("program, open hangs") << QStringLiteral(PROGRAM) << QByteArray("open-hangs");
    QTest::newRow("window reading, read hangs")
        << QStringLiteral(READING_WINDOW) << QByteArray("read-hangs");
}

void KilledWindowTest::takesItsHostWithIt()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, mischief);

    QTemporaryDir directory;
    const QString mark = directory.filePath(QStringLiteral("hanging"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MISCHIEF"), QString::fromLatin1(mischief));
    environment.insert(QStringLiteral("MISCHIEF_HANG_MARK"), mark);
    environment.insert(QStringLiteral("MISCHIEF_KEY_IMAGE"), QStringLiteral(SAMPLE_KEY));
    environment.remove(QStringLiteral("MISCHIEF_ADDRESS"));

    QProcess window;
    window.setProcessEnvironment(environment);
    window.start(program, {QStringLiteral("--key-driver"), QStringLiteral(MISBEHAVING_DRIVER)});
    QVERIFY(window.waitForStarted(kTimeout));
    QTRY_VERIFY_WITH_TIMEOUT(processInMark(mark) != 0, kTimeout);
    const qint64 host = processInMark(mark);
    QVERIFY(descendsFrom(host, window.processId()));
    QVERIFY(!ended(host));
    // A host that survives the test would hang on for good.
    const auto survivor = qScopeGuard([host] {
        if (!ended(host))
            ::kill(static_cast<pid_t>(host), SIGKILL);
    });

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(::kill(static_cast<pid_t>(window.processId()), SIGKILL), 0);
    QVERIFY(window.waitForFinished(kTimeout));
    QCOMPARE(window.exitStatus(), QProcess::CrashExit);
    QTRY_VERIFY_WITH_TIMEOUT(ended(host), kHostEnds);
    qInfo("the host ended %lld ms after the window was killed", clock.elapsed());
}

QTEST_GUILESS_MAIN(KilledWindowTest)
#include "KilledWindowTest.moc"
