/*
 * Runs the built program in child processes and checks what it prints and how it ends. One test
 * covers runs that end by themselves, comparing exit code and both output streams. The other
 * covers runs that stay open after reporting a key driver or key host they will not use, so it
 * reads their errors as they arrive and then kills them. Each test takes its cases from the
 * function of the same name ending in _data, and both build the child's environment with the same
 * helper, so settings in the tester's own shell do not choose the key.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The installed program as a person starts it: its options, its exit codes, and the key driver
// it finds beside itself. A program that opens its window is stopped once it has said what the
// test waits for.

namespace {

// In milliseconds, a limit on each single wait rather than a delay: a wait ends as soon as its
// condition holds.
constexpr int kTimeout = 30000;

struct Run
{
    QByteArray output;
    QByteArray errors;
    int exitCode = -1;
};

// Takes entries of the form NAME=value and lays them over the inherited environment. Both key
// variables are removed first, so a row that names neither runs with neither set. Language
// settings pass through unchanged; endsAtOnce settles those itself.
QProcessEnvironment environmentWith(const QStringList& variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TESMARIN_KEY_DRIVER"));
    environment.remove(QStringLiteral("TESMARIN_KEY_IMAGE"));
    // Only the first equals sign divides name from value: "A=b=c" sets A to "b=c", so a path may
    // contain the sign.
    for (const QString& variable : variables)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    return environment;
}

} // namespace

class StartupProcessTest : public QObject
{
    Q_OBJECT

private slots:
    void endsAtOnce_data();
    void endsAtOnce();

    void reportsTheDriverItCannotUse_data();
    void reportsTheDriverItCannotUse();

private:
    // Gives the rows paths in a folder that exists while the files named in it are never created,
    // which makes "there is no file" certain. It lives as long as the test object, so the paths
    // stay good from the data function through every row.
    QTemporaryDir m_directory;
};

void StartupProcessTest::endsAtOnce_data()
{
    // Each row must stream its values in the order of these columns and with the same types, and
    // the test fetches them by these names.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language"); // LANG, the only language setting left
    QTest::addColumn<bool>("fullDisk");    // standard output is /dev/full
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errors");

    const QString english = QStringLiteral("en_US.UTF-8");
    const QString chinese = QStringLiteral("zh_CN.UTF-8");
    QTest::newRow("help") << QStringList{"--help"} << english << false << 0
                          << "  --key-driver PATH  read the key through the key driver library"
                          << QString();
    QTest::newRow("help in Chinese")
        << QStringList{"--help"} << chinese << false << 0
        << "  --key-driver 路径  通过位于“路径”的加密狗驱动库读取" << QString();
    QTest::newRow("help in Taiwanese Chinese")
        << QStringList{"--help"} << QStringLiteral("zh_TW.UTF-8") << false << 0 << "用法："
        << QString();
    QTest::newRow("version") << QStringList{"--version"} << chinese << false << 0
                             << "tesmarin-upgrader " TESMARIN_VERSION "\n"
                             << QString();
    // The expected errors are fragments, so whatever stands before the colon and after "Usage: "
    // is left open. Wrong arguments end with code 2, whereas a failed write below ends with 1.
    QTest::newRow("unknown option") << QStringList{"--bogus"} << english << false << 2 << QString()
                                    << ": unknown option \"--bogus\"\n\nUsage: ";
    QTest::newRow("unknown option in Chinese") << QStringList{"--bogus"} << chinese << false << 2
                                               << QString() << ": 未知的选项 \"--bogus\"\n\n用法：";
    // A list holding one empty string passes one empty argument, unlike an empty list, which
    // passes none.
    QTest::newRow("empty argument") << QStringList{""} << english << false << 2 << QString()
                                    << ": unexpected argument \"\"\n\nUsage: ";
    QTest::newRow("no path") << QStringList{"--key-image"} << english << false << 2 << QString()
                             << ": --key-image needs a path\n\nUsage: ";
    // Opening /dev/full succeeds and writing to it fails as on a full disk, so the program has to
    // notice the failed write to end with 1.
    QTest::newRow("help to a full disk")
        << QStringList{"--help"} << english << true << 1 << QString()
        << ": the text cannot be written to the standard output\n";
    QTest::newRow("version to a full disk in Chinese")
        << QStringList{"--version"} << chinese << true << 1 << QString()
        << "：无法将文字写入标准输出\n";
}

void StartupProcessTest::endsAtOnce()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(bool, fullDisk);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    QProcessEnvironment environment = environmentWith({"LANG=" + language});
    // Each of these would override LANG when messages are chosen, so one left over from the
    // tester's shell would defeat the language column.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    // Redirected output never reaches the pipe, so what is read back below is empty, which is why
    // the full disk rows expect an empty output.
    if (fullDisk)
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
    program.start(PROGRAM, arguments);
    // Also false when the program could not be started, or when it is still running at the limit,
    // as it would be had it opened its window.
    QVERIFY(program.waitForFinished(kTimeout));
    const QString printed = QString::fromUtf8(program.readAllStandardOutput());
    const QString complaints = QString::fromUtf8(program.readAllStandardError());

    // The exit code means something only after a normal exit, so a crash has to be ruled out
    // first.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    // An empty expectation demands silence. It needs its own branch because every string contains
    // the empty string, so contains alone would accept any output.
    QVERIFY2(output.isEmpty() ? printed.isEmpty() : printed.contains(output), qPrintable(printed));
    QVERIFY2(errors.isEmpty() ? complaints.isEmpty() : complaints.contains(errors),
             qPrintable(complaints));
}

void StartupProcessTest::reportsTheDriverItCannotUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    // Where a copy laid out as installed, with its host and driver, runs: "" runs the program as
    // built; "safe" a folder only root writes to; "planted" the shared temporary folder.
    QTest::addColumn<QString>("place");
    // What is wrong with the installed files: "writable driver", the driver's file writable by
    // its group; "driver link" or "host link", the file a link to a copy in the shared
    // temporary folder.
    QTest::addColumn<QString>("flaw");
    QTest::addColumn<QString>("message");

    const QString missing = m_directory.filePath(QStringLiteral("absent.so"));
    const QString other = m_directory.filePath(QStringLiteral("other.so"));
    const QString absent = QStringLiteral("The key driver %1 cannot be used: there is no file at "
                                          "this path. Check the path, or install the key vendor's "
                                          "runtime. The window runs with no key attached.\n");
    // The %1 here outlives the first arg call: "The key driver %1" becomes "The key driver
    // %1/usr/lib/tesmarin-upgrader/keydriver.so", and the test fills in the folder once it has
    // made it. Rows using these paths therefore need a place.
    const QString installed = QStringLiteral("%1/usr/lib/tesmarin-upgrader/keydriver.so");
    const QString host = QStringLiteral("%1/usr/lib/tesmarin-upgrader/tesmarin-keyhost");

    QTest::newRow("option") << QStringList{"--key-driver", missing} << QStringList{} << ""
                            << QString() << absent.arg(missing);
    QTest::newRow("variable") << QStringList{} << QStringList{"TESMARIN_KEY_DRIVER=" + missing}
                              << "" << QString() << absent.arg(missing);
    // The two paths differ so that the message shows which setting won.
    QTest::newRow("option over variable")
        << QStringList{"--key-driver=" + missing} << QStringList{"TESMARIN_KEY_DRIVER=" + other}
        << "" << QString() << absent.arg(missing);
    QTest::newRow("driver variable over image variable")
        << QStringList{}
        << QStringList{"TESMARIN_KEY_DRIVER=" + missing, "TESMARIN_KEY_IMAGE=" SAMPLE_KEY} << ""
        << QString() << absent.arg(missing);
    // No option or variable names a driver here, yet the message must give the installed path and
    // the status the driver returned, so the driver has to be found and opened.
    QTest::newRow("installed beside the program")
        << QStringList{} << QStringList{"EXAMPLE_KEY_BROKEN=1"} << "safe" << QString()
        << QStringLiteral("The key driver %1 cannot be used: it reports that it cannot work "
                          "(tesmarin_key_open returned 1). Attach the key and check that "
                          "the key vendor's runtime is installed, then start again. The window "
                          "runs with no key attached.\n")
               .arg(installed);
    QTest::newRow("installed driver that others can change")
        << QStringList{} << QStringList{} << "safe"
        << "writable driver"
        << QStringLiteral("The key driver %1 is not loaded: the file %1 can be written by other "
                          "users. Let only root or yourself write to the driver and the "
                          "folders above it, or remove the driver. The window runs with no key "
                          "attached.\n")
               .arg(installed);
    // Links are followed, and the folders they lead through are checked too.
    QTest::newRow("installed driver linked into the shared temporary folder")
        << QStringList{} << QStringList{} << "safe"
        << "driver link"
        << QStringLiteral("The key driver %1 is not loaded: the folder %2 can be written by other "
                          "users. Let only root or yourself write to the driver and the folders "
                          "above it, or remove the driver. The window runs with no key "
                          "attached.\n")
               .arg(installed, QDir::tempPath());
    // Both values go into one arg call on purpose. Chained calls would put the temporary folder
    // into the %1 that the host path brings along, leaving no mark for the test to fill.
    QTest::newRow("host linked into the shared temporary folder")
        << QStringList{} << QStringList{} << "safe"
        << "host link"
        << QStringLiteral("The key host %1 is not used: the folder %2 can be written by other "
                          "users. Reinstall the program where only root or yourself can "
                          "write to it and the folders above it. The window runs with no key "
                          "attached.\n")
               .arg(host, QDir::tempPath());
    // Host and driver both lie under the shared folder here, and the host is the one the message
    // must name.
    QTest::newRow("planted in the shared temporary folder")
        << QStringList{} << QStringList{} << "planted" << QString()
        << QStringLiteral("The key host %1 is not used: the folder %2 can be written by other "
                          "users. Reinstall the program where only root or yourself can "
                          "write to it and the folders above it. The window runs with no key "
                          "attached.\n")
               .arg(host, QDir::tempPath());
}

void StartupProcessTest::reportsTheDriverItCannotUse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, place);
    QFETCH(QString, flaw);
    QFETCH(QString, message);

    QString program = PROGRAM;
    // Made by QTemporaryDir, each is writable by its owner alone; the planted one sits in the
    // temporary folder that everyone writes to, the safe one under the build tree.
    QTemporaryDir planted;
    QTemporaryDir safe(QStringLiteral(BUILD_TREE "/installed-XXXXXX"));
    if (!place.isEmpty()) {
        // Copies, not links: the program finds its folder through its own file.
        const QString root = place == QLatin1String("safe") ? safe.path() : planted.path();
        // Fills every %1 left in the message, such as both mentions of the driver in the row where
        // its file is writable by the group.
        message = message.arg(root);
        const QDir prefix(root + QStringLiteral("/usr"));
        QVERIFY(prefix.mkpath(QStringLiteral("bin")));
        QVERIFY(prefix.mkpath(QStringLiteral("lib/tesmarin-upgrader")));
        program = prefix.filePath(QStringLiteral("bin/tesmarin-upgrader"));
        const QString driver =
            prefix.filePath(QStringLiteral("lib/tesmarin-upgrader/keydriver.so"));
        const QString host =
            prefix.filePath(QStringLiteral("lib/tesmarin-upgrader/tesmarin-keyhost"));
        // The copy keeps the file's permissions, so it can still be executed.
        QVERIFY(QFile::copy(PROGRAM, program));
        // A link to a copy in the shared temporary folder, for the file that `flaw` names.
        const auto install = [&](const QString& built, const QString& installed,
                                 const QString& linked) {
            // At most one of the two calls matches the row's flaw; with an empty flaw both files
            // are plain copies.
            if (flaw != linked)
                return QFile::copy(built, installed);
            // The copy takes the installed file's name, so a linked driver points to keydriver.so
            // in the planted folder.
            const QString copy = planted.filePath(QFileInfo(installed).fileName());
            return QFile::copy(built, copy) && QFile::link(copy, installed);
        };
        QVERIFY(install(KEY_HOST, host, QStringLiteral("host link")));
        QVERIFY(install(EXAMPLE_DRIVER, driver, QStringLiteral("driver link")));
        // Adds the one bit to the permissions the copy already has, leaving the rest as they were.
        if (flaw == QLatin1String("writable driver"))
            QVERIFY(QFile::setPermissions(driver, QFile::permissions(driver) | QFile::WriteGroup));
    }

    // Declared after the temporary folders, so it is destroyed before they are removed.
    QProcess process;
    process.setProcessEnvironment(environmentWith(environment));
    process.start(program, arguments);
    QVERIFY(process.waitForStarted(kTimeout));
    // The program says it before it shows its message box, and then waits on the box.
    const QByteArray expected = message.toLocal8Bit();
    // Each read drains the pipe and a message may arrive in pieces, so the bytes are gathered here
    // and the whole is searched.
    QByteArray errors;
    // The condition is evaluated again and again, each time appending only new bytes. A program
    // that ends early stops the wait too, leaving the verdict to the count below.
    QTRY_VERIFY_WITH_TIMEOUT((errors += process.readAllStandardError()).contains(expected) ||
                                 process.state() == QProcess::NotRunning,
                             kTimeout);
    // The program would otherwise wait on its message box for good. The result of the wait is
    // ignored, since it is false when the process has already ended.
    process.kill();
    process.waitForFinished(kTimeout);

    // Exactly one: zero means the program ended without the message, and two or more that it
    // repeated it in what was read.
    QVERIFY2(errors.count(expected) == 1, errors.constData());
}

// The test itself needs no display, but it does need a core application, whose event loop keeps
// the process state current during the wait.
QTEST_GUILESS_MAIN(StartupProcessTest)
#include "StartupProcessTest.moc"
