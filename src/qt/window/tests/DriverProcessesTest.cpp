#include "WatchedProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The programs as users run them, over a driver that leaves processes running from
// tesmarin_key_open (MisbehavingDriver.c): once the program ends, none of them lives on, and
// output piped elsewhere (`tesmarin-read ... 2>&1 | wc -c`) ends with it. Started with the
// standard descriptors 0 to 2 closed, the programs still serve the driver through its host.

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Far above what a start or an end takes, for a loaded machine.
constexpr auto kBound = 20s;

constexpr int kDriverFault = 4; // tesmarin-read's status for a driver that failed
constexpr int kNoKey = 3;

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
}

// A program started with posix_spawn, standard input from /dev/null and standard output and
// error into one pipe, or with all three closed.
class Started
{
public:
    Started(const QStringList& arguments, bool standardClosed, const QStringList& environment)
    {
        std::vector<QByteArray> texts;
        for (const QString& text : arguments + environment)
            texts.push_back(text.toLocal8Bit());
        std::vector<char*> argv;
        std::vector<char*> envp;
        for (std::size_t i = 0; i < texts.size(); ++i)
            (i < std::size_t(arguments.size()) ? argv : envp).push_back(texts[i].data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int output[2] = {-1, -1};
        if (standardClosed) {
            for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
                posix_spawn_file_actions_addclose(&actions, fd);
        } else if (::pipe2(output, O_CLOEXEC) == 0) {
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
            posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
        }
        if (::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (output[1] >= 0)
            ::close(output[1]);
        m_output = output[0];
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    ~Started()
    {
        if (m_pid > 0 && !m_status) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            ::close(m_output);
    }

    pid_t pid() const { return m_pid; }

    // Reads the output until whoever holds its pipe has closed it; false at the deadline.
    bool readToEnd(Clock::time_point deadline)
    {
        for (;;) {
            pollfd request{m_output, POLLIN, 0};
            if (::poll(&request, 1, millisecondsUntil(deadline)) <= 0)
                return false;
            char bytes[4096];
            const ssize_t got = ::read(m_output, bytes, sizeof bytes);
            if (got == 0)
                return true;
            if (got > 0)
                output.append(bytes, got);
            else if (errno != EINTR)
                return false;
        }
    }

    // The wait status, once it has ended; nullopt at the deadline.
    std::optional<int> waitForEnd(Clock::time_point deadline)
    {
        while (!m_status) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = status;
            else if (Clock::now() >= deadline)
                return std::nullopt;
            else
                QTest::qSleep(10);
        }
        return m_status;
    }

    QByteArray output;

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::optional<int> m_status;
};

// The processes noted in `noted`, once there are `count` of them; fewer at the deadline.
std::vector<WatchedProcess> awaitNoted(const QString& noted, std::size_t count,
                                       Clock::time_point deadline)
{
    for (;;) {
        std::vector<WatchedProcess> processes = watchNoted(noted.toStdString());
        if (processes.size() >= count || Clock::now() >= deadline)
            return processes;
        QTest::qSleep(10);
    }
}

} // namespace

class DriverProcessesTest : public QObject
{
    Q_OBJECT

private slots:
    void endWithTheProgram_data();
    void endWithTheProgram();
    void closedStandardDescriptorsAreTaken_data();
    void closedStandardDescriptorsAreTaken();
};

void DriverProcessesTest::endWithTheProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("standardClosed");
    QTest::addColumn<QString>("spawn");
    QTest::addColumn<QString>("mischief"); // at the record date's read
    // tesmarin-read's exit status; -1 for any that says that the key was read, for a reader
    // with nowhere to print to. The window is killed once its driver is open.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says"); // in what it prints

    const QString reader = QStringLiteral(READER);
    const QString window = QStringLiteral(PROGRAM);
    QTest::newRow("reader, child") << reader << false << "child"
                                   << "" << 0 << "当前日期";
    QTest::newRow("reader, detached") << reader << false << "detached"
                                      << "" << 0 << "当前日期";
    QTest::newRow("reader, child, then a crash")
        << reader << false << "child"
        << "crash" << kDriverFault
        << "stopped during a read: its host was ended by signal 11 (Segmentation fault)";
    QTest::newRow("reader, standard descriptors closed") << reader << true << "child"
                                                         << "" << -1 << "";
    QTest::newRow("window killed, child") << window << false << "child"
                                          << "" << 0 << "";
    QTest::newRow("window killed, detached") << window << false << "detached"
                                             << "" << 0 << "";
    QTest::newRow("window killed, standard descriptors closed") << window << true << "child"
                                                                << "" << 0 << "";
}

void DriverProcessesTest::endWithTheProgram()
{
    QFETCH(QString, program);
    QFETCH(bool, standardClosed);
    QFETCH(QString, spawn);
    QFETCH(QString, mischief);
    QFETCH(int, status);
    QFETCH(QString, says);

    QTemporaryDir directory;
    const QString noted = directory.filePath(QStringLiteral("spawned"));
    QStringList environment;
    for (const char* name : {"PATH", "HOME", "QT_QPA_PLATFORM", "LC_TIME"})
        environment << QString::fromLatin1(name) + u'=' + qEnvironmentVariable(name);
    environment << QStringLiteral("LANG=C.UTF-8") << QStringLiteral("LANGUAGE=en")
                << QStringLiteral("MISCHIEF_KEY_IMAGE=" SAMPLE_KEY) << "MISCHIEF_SPAWN=" + spawn
                << "MISCHIEF_SPAWNED=" + noted;
    if (!mischief.isEmpty())
        environment << "MISCHIEF=" + mischief << QStringLiteral("MISCHIEF_ADDRESS=29");

    const auto deadline = Clock::now() + kBound;
    Started started({program, QStringLiteral("--key-driver"), QStringLiteral(MISBEHAVING_DRIVER)},
                    standardClosed, environment);
    QVERIFY(started.pid() > 0);
    std::vector<WatchedProcess> spawned;
    if (program == QLatin1String(PROGRAM)) {
        // Its driver opens as the window shows.
        spawned = awaitNoted(noted, 1, deadline);
        QCOMPARE(spawned.size(), std::size_t(1));
        QVERIFY(spawned.front().running());
        QCOMPARE(::kill(started.pid(), SIGKILL), 0);
        QVERIFY(started.waitForEnd(deadline));
    } else {
        const std::optional<int> ended = started.waitForEnd(deadline);
        QVERIFY(ended);
        QVERIFY2(WIFEXITED(*ended), qPrintable(QString::number(*ended)));
        if (status >= 0)
            QCOMPARE(WEXITSTATUS(*ended), status);
        else
            QVERIFY(WEXITSTATUS(*ended) != kNoKey && WEXITSTATUS(*ended) != kDriverFault);
        spawned = watchNoted(noted.toStdString());
        QCOMPARE(spawned.size(), std::size_t(1));
    }
    if (!standardClosed) {
        QVERIFY2(started.readToEnd(deadline), started.output.constData());
        QVERIFY2(started.output.contains(says.toUtf8()), started.output.constData());
    }
    for (const WatchedProcess& process : spawned)
        QVERIFY2(process.endsWithin(std::chrono::duration_cast<std::chrono::milliseconds>(kBound)),
                 qPrintable(QString::number(process.pid())));
}

void DriverProcessesTest::closedStandardDescriptorsAreTaken_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("reader") << QStringLiteral(READER);
    QTest::newRow("window") << QStringLiteral(PROGRAM);
}

// Nothing the program opens later takes the number of a standard descriptor: each is on
// /dev/null, for the other direction than its use, as the program runs its driver.
void DriverProcessesTest::closedStandardDescriptorsAreTaken()
{
    QFETCH(QString, program);

    QTemporaryDir directory;
    const QString noted = directory.filePath(QStringLiteral("spawned"));
    // The driver's open notes its child, then hangs: the program waits on it meanwhile.
    const QStringList environment{
        "PATH=" + qEnvironmentVariable("PATH"), QStringLiteral("QT_QPA_PLATFORM=offscreen"),
        QStringLiteral("MISCHIEF_SPAWN=child"), "MISCHIEF_SPAWNED=" + noted,
        QStringLiteral("MISCHIEF=open-hangs")};
    Started started({program, QStringLiteral("--key-driver"), QStringLiteral(MISBEHAVING_DRIVER)},
                    true, environment);
    QVERIFY(started.pid() > 0);
    const std::vector<WatchedProcess> spawned = awaitNoted(noted, 1, Clock::now() + kBound);
    QCOMPARE(spawned.size(), std::size_t(1));

    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        const QString place = QStringLiteral("/proc/%1/fd%2/%3").arg(started.pid());
        QCOMPARE(QFile::symLinkTarget(place.arg(QString(), QString::number(fd))),
                 QStringLiteral("/dev/null"));
        QFile info(place.arg(QStringLiteral("info"), QString::number(fd)));
        QVERIFY(info.open(QIODevice::ReadOnly));
        // "flags:" and the open flags in octal, on a line of their own.
        const QByteArray text = info.readAll();
        const qsizetype at = text.indexOf("flags:");
        QVERIFY(at >= 0);
        const int flags =
            text.mid(at + 6, text.indexOf('\n', at) - at - 6).trimmed().toInt(nullptr, 8);
        QCOMPARE(flags & O_ACCMODE, fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
}

QTEST_GUILESS_MAIN(DriverProcessesTest)
#include "DriverProcessesTest.moc"
