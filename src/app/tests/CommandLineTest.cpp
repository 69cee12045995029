/*
 * Feeds argument lists to parseCommandLine and compares the whole result: action, driver path,
 * image path and error text. The table in parses_data supplies the cases, and parses runs once for
 * each row. Rows that expect a rejection also expect both paths empty, so a bad argument must not
 * leave half a key selection behind.
 */
#include "CommandLine.h"

#include <QTest>
#include <optional>
#include <vector>

using Action = CommandLine::Action;
using OptionalPath = std::optional<std::filesystem::path>;

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
};

void CommandLineTest::parses_data()
{
    // Names and types here must match the QFETCH lines in parses, because Qt Test looks columns up
    // by name at run time.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<OptionalPath>("driver");
    QTest::addColumn<OptionalPath>("image");
    QTest::addColumn<QString>("error");

    const OptionalPath none;
    const auto path = [](const char* text) { return OptionalPath(text); };

    QTest::newRow("nothing") << QStringList{} << Action::Run << none << none << QString();
    QTest::newRow("driver") << QStringList{"--key-driver", "/k/d.so"} << Action::Run
                            << path("/k/d.so") << none << QString();
    QTest::newRow("driver with =") << QStringList{"--key-driver=/k/d.so"} << Action::Run
                                   << path("/k/d.so") << none << QString();
    QTest::newRow("image") << QStringList{"--key-image", "k.img"} << Action::Run << none
                           << path("k.img") << QString();
    QTest::newRow("image with =") << QStringList{"--key-image=k.img"} << Action::Run << none
                                  << path("k.img") << QString();
    // The image is given first but the driver column comes first, so the order of the arguments
    // must not decide which path is which.
    QTest::newRow("both") << QStringList{"--key-image", "k.img", "--key-driver", "d.so"}
                          << Action::Run << path("d.so") << path("k.img") << QString();
    // A later value replaces an earlier one even across the two spellings: a.so after a space
    // loses to b.so after an equals sign.
    QTest::newRow("last one counts") << QStringList{"--key-driver", "a.so", "--key-driver=b.so"}
                                     << Action::Run << path("b.so") << none << QString();
    // The word after an option that takes a path is its value whatever it looks like, so the
    // action stays Run here.
    QTest::newRow("path that looks like an option")
        << QStringList{"--key-image", "--help"} << Action::Run << none << path("--help")
        << QString();
    QTest::newRow("help") << QStringList{"--help"} << Action::ShowHelp << none << none << QString();
    // The image path read before --help is expected to be dropped from the result.
    QTest::newRow("help after a key") << QStringList{"--key-image", "k.img", "--help"}
                                      << Action::ShowHelp << none << none << QString();
    QTest::newRow("version") << QStringList{"--version"} << Action::ShowVersion << none << none
                             << QString();
    QTest::newRow("unknown option") << QStringList{"--key-drive", "d.so"} << Action::Invalid << none
                                    << none << "unknown option --key-drive";
    // Matching only the start of the argument would take this for --key-image.
    QTest::newRow("option glued to more") << QStringList{"--key-imagefile=k.img"} << Action::Invalid
                                          << none << none << "unknown option --key-imagefile=k.img";
    QTest::newRow("qt's own option") << QStringList{"-platform", "offscreen"} << Action::Invalid
                                     << none << none << "unknown option -platform";
    QTest::newRow("argument") << QStringList{"k.img"} << Action::Invalid << none << none
                              << "unexpected argument k.img";
    QTest::newRow("no path") << QStringList{"--key-driver"} << Action::Invalid << none << none
                             << "--key-driver needs a path";
    QTest::newRow("empty path") << QStringList{"--key-image", ""} << Action::Invalid << none << none
                                << "--key-image needs a path";
    QTest::newRow("empty path with =") << QStringList{"--key-driver="} << Action::Invalid << none
                                       << none << "--key-driver needs a path";
}

void CommandLineTest::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(OptionalPath, driver);
    QFETCH(OptionalPath, image);
    QFETCH(QString, error);

    // These arrays own the characters argv points to, so they must outlive the parse. No program
    // name is put in front: the parser gets the real arguments only.
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<const char*> argv;
    for (const QByteArray& argument : bytes)
        argv.push_back(argument.constData());

    const CommandLine commandLine = parseCommandLine(argv);

    QCOMPARE(commandLine.action, action);
    QCOMPARE(commandLine.key.driver, driver);
    QCOMPARE(commandLine.key.image, image);
    QCOMPARE(QString::fromStdString(commandLine.error), error);
}

// No application object exists while these tests run, so the parser has to work without one.
QTEST_APPLESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
