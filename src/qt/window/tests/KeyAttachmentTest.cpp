#include "KeyAttachment.h"

#include "KeySource.h"
#include "KeyWindow.h"
#include "MessageBoxCloser.h"
#include "TEdit.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <optional>
#include <variant>

// The start-up path with each kind of key: a key driver that cannot be used is reported once,
// in a box that names its path and the reason, and the window still opens and reads as with no
// key attached.

namespace {

// Sets or clears an environment variable for one scope and puts the previous value back.
class VariableOverride
{
public:
    VariableOverride(const char* name, const QByteArray& value)
        : m_name(name), m_previous(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    VariableOverride(const VariableOverride&) = delete;
    VariableOverride& operator=(const VariableOverride&) = delete;
    ~VariableOverride()
    {
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_previous;
    bool m_wasSet;
};

} // namespace

class KeyAttachmentTest : public QObject
{
    Q_OBJECT

private slots:
    void windowOpensWhateverTheKey_data();
    void windowOpensWhateverTheKey();
};

void KeyAttachmentTest::windowOpensWhateverTheKey_data()
{
    QTest::addColumn<KeySource::Kind>("kind");
    QTest::addColumn<QString>("path");      // "dir/..." is a file in a fresh temporary directory
    QTest::addColumn<QByteArray>("broken"); // EXAMPLE_KEY_BROKEN, null for unset
    QTest::addColumn<QString>(
        "reason"); // what the box says after the path, remedy included; empty: no box
    QTest::addColumn<QString>("keyNumber"); // Edit2 after 读狗

    const auto none = KeySource::Kind::None;
    const auto image = KeySource::Kind::Image;
    const auto driver = KeySource::Kind::Driver;
    const QString sample = QStringLiteral(" T0417");
    const QString noKey = QStringLiteral("     ");
    const QByteArray unset;

    QTest::newRow("no key") << none << QString() << unset << QString() << noKey;
    QTest::newRow("virtual key") << image << SAMPLE_KEY << unset << QString() << sample;
    QTest::newRow("driver") << driver << EXAMPLE_DRIVER << unset << QString() << sample;
    QTest::newRow("missing driver")
        << driver << "dir/absent.so" << unset
        << "there is no file at this path. Check the path, or install the key vendor's runtime."
        << noKey;
    QTest::newRow("text file")
        << driver << "dir/notes.txt" << unset
        << "it is not a shared library this system can load (invalid ELF header). Check that the "
           "path names the driver, or install the key vendor's runtime it needs."
        << noKey;
    QTest::newRow("library without read")
        << driver << NO_READ_DRIVER << unset
        << "it does not export tesmarin_key_read. Name the key vendor's driver library, not "
           "another library."
        << noKey;
    QTest::newRow("other interface version")
        << driver << OTHER_ABI_DRIVER << unset
        << "it was built for key driver interface 2, and this program uses interface 1. Ask the "
           "key "
           "vendor for a driver built for this program's interface."
        << noKey;
    // The image is there, but a driver that cannot work is not asked for it.
    QTest::newRow("open fails")
        << driver << EXAMPLE_DRIVER << QByteArray("1")
        << "it reports that it cannot work (tesmarin_key_open returned 1). Attach the key and "
           "check that the key vendor's runtime is installed, then start "
           "again."
        << noKey;
}

void KeyAttachmentTest::windowOpensWhateverTheKey()
{
    QFETCH(KeySource::Kind, kind);
    QFETCH(QString, path);
    QFETCH(QByteArray, broken);
    QFETCH(QString, reason);
    QFETCH(QString, keyNumber);

    QTemporaryDir directory;
    if (path.startsWith(QLatin1String("dir/")))
        path = directory.filePath(path.mid(4));
    if (path.endsWith(QLatin1String(".txt"))) {
        QFile notes(path);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write(QByteArray(100, '\n'));
    }
    const VariableOverride image("EXAMPLE_KEY_IMAGE", SAMPLE_KEY);
    const VariableOverride brokenDriver("EXAMPLE_KEY_BROKEN", broken);

    // A driver is loaded by its host once the window shows; what keeps it from working is
    // reported then, under the window's title.
    MessageBoxCloser closer;
    AttachedKey attached = attachKey({kind, path.toStdString()}, KEY_HOST);
    QVERIFY(!attached.refusal);
    std::unique_ptr<TForm1> window =
        std::visit([](auto& key) { return std::make_unique<TForm1>(*key); }, attached.key);
    TForm1& form = *window;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (!reason.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(closer.count, 1, 10000);
        QCOMPARE(closer.icon, QMessageBox::Warning);
        QCOMPARE(closer.title, QStringLiteral("版本升级器---Tesmarin"));
        QCOMPARE(closer.text, QStringLiteral("The key driver %1 cannot be used: %2 The window "
                                             "runs with no key attached.")
                                  .arg(path, reason));
    }
    control<QPushButton>(form, "Button1")->click();
    QTRY_COMPARE_WITH_TIMEOUT(control<TEdit>(form, "Edit2")->text(), keyNumber, 10000);
    QCOMPARE(closer.count, reason.isEmpty() ? 0 : 1);
}

TAPPLICATION_TEST_MAIN(KeyAttachmentTest)
#include "KeyAttachmentTest.moc"
