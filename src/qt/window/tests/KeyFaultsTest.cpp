#include "EditionTable.h"
#include "KeyImageFile.h"
#include "QtText.h"
#include "TComboBox.h"
#include "TDateTimePicker.h"
#include "TEdit.h"
#include "TestMain.h"
#include "Unit1.h"
#include "VirtualKey.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStringList>
#include <array>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

// What happens to the key image between two reads of the same run. The window must show the
// record of the key as it is at the second read, whatever became of the file, and must never
// wait for it.

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_view_literals;

// Everything the read command sets, as the operator sees it.
struct Record
{
    QString keyNumber;
    QString edition;
    QDate date;
    QString usage;
    int membership = 0;
    int gsp = 0;
    bool trial = false;
    bool supervised = false;
    bool remote = false;
    QString project;
    int payment = 0;
    std::array<bool, 10> packs{};

    bool operator==(const Record&) const = default;
};

QString quoted(QString text)
{
    return u'"' + text.replace(QChar::Null, QStringLiteral("\\0")) + u'"';
}

// Lets QCOMPARE print both records in full.
char* toString(const Record& r)
{
    QString packs;
    for (const bool set : r.packs)
        packs += set ? u'1' : u'0';
    const QString text =
        QStringLiteral("key %1, edition %2, date %3, usage %4, membership %5, gsp %6, "
                       "flags %7%8%9, project %10, payment %11, packs %12")
            .arg(quoted(r.keyNumber), quoted(r.edition), r.date.toString(Qt::ISODate),
                 quoted(r.usage))
            .arg(r.membership)
            .arg(r.gsp)
            .arg(int(r.trial))
            .arg(int(r.supervised))
            .arg(int(r.remote))
            .arg(quoted(r.project))
            .arg(r.payment)
            .arg(packs);
    return qstrdup(qPrintable(text));
}

std::array<bool, 10> packsOf(const char (&flags)[11])
{
    std::array<bool, 10> packs{};
    for (std::size_t i = 0; i < packs.size(); ++i)
        packs[i] = flags[i] == '1';
    return packs;
}

// Two complete keys that differ in every field, so that a field left over from the other
// key, or from before the fault, always shows.
KeyImage keyA()
{
    return fullKeyImage();
}

Record recordA()
{
    return {QStringLiteral(" K0042"),
            toQString(networkEdition.text),
            QDate(2024, 3, 15),
            QStringLiteral("网络服务器"),
            1,
            1,
            true,
            true,
            true,
            QStringLiteral("P12345"),
            1,
            packsOf("1111111111")};
}

KeyImage keyB()
{
    return fullKeyImage()
        .put(FieldGroup::KeyNumber, "98765")
        .put(FieldGroup::ProductCode, editionTable[1].code)
        .put(FieldGroup::RecordDate, "2025/12/31")
        .put(FieldGroup::UsageAndMembership, "Ix")
        .put(FieldGroup::GspAndTrial, "00")
        .put(FieldGroup::SupervisedAndRemote, "00")
        .put(FieldGroup::ProjectNumber, "AB\0\0\0\0"sv)
        .put(FieldGroup::PaymentMode, "0")
        .put(FieldGroup::Packs, "0000000000");
}

Record recordB()
{
    return {QStringLiteral(" 98765"),
            toQString(editionTable[1].text),
            QDate(2025, 12, 31),
            QStringLiteral("网络客户端"),
            0,
            0,
            false,
            false,
            false,
            QStringLiteral("AB"),
            0,
            packsOf("0000000000")};
}

// The fields that `a` and `b` show alike, by name.
QStringList fieldsAlike(const Record& a, const Record& b)
{
    const std::pair<const char*, bool> alike[] = {
        {"key number", a.keyNumber == b.keyNumber},
        {"edition", a.edition == b.edition},
        {"date", a.date == b.date},
        {"usage", a.usage == b.usage},
        {"membership", a.membership == b.membership},
        {"GSP", a.gsp == b.gsp},
        {"trial", a.trial == b.trial},
        {"supervised", a.supervised == b.supervised},
        {"remote", a.remote == b.remote},
        {"project", a.project == b.project},
        {"payment", a.payment == b.payment},
    };
    QStringList names;
    for (const auto& [name, same] : alike) {
        if (same)
            names.append(QLatin1String(name));
    }
    for (std::size_t i = 0; i < a.packs.size(); ++i) {
        if (a.packs[i] == b.packs[i])
            names.append(QStringLiteral("pack %1").arg(i + 1));
    }
    return names;
}

// A key that delivers nothing: every buffer keeps its blanks, and the date stays as it was.
Record recordOfNoKey(QDate keptDate)
{
    Record r;
    r.keyNumber = QString(5, u' ');
    r.date = keptDate;
    r.project = QString(6, u' ');
    return r;
}

// A control the test cannot do without; a name that does not resolve ends the run and says which.
template <typename Control> Control& control(const TForm1& form, const QString& name)
{
    auto* found = form.findChild<Control*>(name);
    if (found == nullptr)
        qFatal("the window has no %s named %s", Control::staticMetaObject.className(),
               qPrintable(name));
    return *found;
}

Record shownBy(const TForm1& form)
{
    const auto text = [&](const char* name) { return control<TEdit>(form, name).text(); };
    const auto box = [&](const char* name) -> TComboBox& { return control<TComboBox>(form, name); };
    const auto checked = [&](const QString& name) {
        return control<QCheckBox>(form, name).isChecked();
    };
    Record r;
    r.keyNumber = text("Edit2");
    r.edition = box("FlatComboBox1").text();
    r.date = control<TDateTimePicker>(form, QStringLiteral("datatime")).date();
    r.usage = box("FlatComboBox2").text();
    r.membership = box("FlatComboBox3").itemIndex();
    r.gsp = box("FlatComboBox4").itemIndex();
    r.trial = checked(QStringLiteral("CheckBox1"));
    r.supervised = checked(QStringLiteral("CheckBox2"));
    r.remote = checked(QStringLiteral("CheckBox3"));
    r.project = text("Edit10");
    r.payment = box("FlatComboBox5").itemIndex();
    for (std::size_t i = 0; i < r.packs.size(); ++i)
        r.packs[i] = checked(QStringLiteral("CheckBox%1").arg(i + 4));
    return r;
}

// Presses the read button and reports whether the read came back before the deadline. A read
// stuck opening a FIFO is released by a writer, so that the test can fail instead of hang.
bool readReturnsInTime(TForm1& form, const fs::path& image)
{
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    std::atomic<bool> blocked = false;
    std::thread watchdog([&] {
        if (done.wait_for(5s) == std::future_status::ready)
            return;
        blocked = true;
        while (done.wait_for(100ms) != std::future_status::ready) {
            const int fd = ::open(image.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    });
    struct Finish
    {
        std::promise<void>& finished;
        std::thread& watchdog;
        ~Finish()
        {
            finished.set_value();
            watchdog.join();
        }
    } finish{finished, watchdog};

    control<QPushButton>(form, QStringLiteral("Button1")).click();
    return !blocked;
}

void writeFile(const fs::path& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", path.c_str());
}

enum class Fault
{
    Removed,
    EmptiedInPlace,
    CutInsideCode,
    CutInsideDate,
    CutInsidePacks,
    ReplacedByRename,
    RewrittenInPlace,
    ReplacedByDirectory,
    ReplacedByFifo,
    ReplacedByLinkToDevice,
    MadeUnreadable,
};

} // namespace

Q_DECLARE_METATYPE(Record)
Q_DECLARE_METATYPE(Fault)

class KeyFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void keysDifferInEveryField();
    void faultBetweenReads_data();
    void faultBetweenReads();
};

// What the faults below prove rests on this: a field of one key shown after a read of the other
// is a field left over.
void KeyFaultsTest::keysDifferInEveryField()
{
    const QStringList alike = fieldsAlike(recordA(), recordB());
    QVERIFY2(alike.isEmpty(), qPrintable(QStringLiteral("alike: ") + alike.join(u", ")));
}

void KeyFaultsTest::faultBetweenReads_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Record>("expected");

    const QDate dateOfA = recordA().date;
    QTest::newRow("removed") << Fault::Removed << recordOfNoKey(dateOfA);
    QTest::newRow("emptied in place") << Fault::EmptiedInPlace << recordOfNoKey(dateOfA);
    // Cuts fall inside a field group: the bytes before the cut arrive, the rest stay blanks.
    Record cutInCode = recordOfNoKey(dateOfA);
    cutInCode.keyNumber = recordA().keyNumber;
    QTest::newRow("cut inside the product code") << Fault::CutInsideCode << cutInCode;

    // "2024/3/1" and blanks where the cut fell: a different but valid date.
    Record cutInDate = cutInCode;
    cutInDate.edition = recordA().edition;
    cutInDate.date = QDate(2024, 3, 1);
    QTest::newRow("cut inside the record date") << Fault::CutInsideDate << cutInDate;

    Record cutInPacks = recordA();
    cutInPacks.packs = packsOf("1000000000");
    QTest::newRow("cut inside the packs") << Fault::CutInsidePacks << cutInPacks;

    QTest::newRow("replaced by rename") << Fault::ReplacedByRename << recordB();
    QTest::newRow("rewritten in place") << Fault::RewrittenInPlace << recordB();
    QTest::newRow("replaced by a directory")
        << Fault::ReplacedByDirectory << recordOfNoKey(dateOfA);
    QTest::newRow("replaced by a FIFO without writer")
        << Fault::ReplacedByFifo << recordOfNoKey(dateOfA);
    QTest::newRow("replaced by a link to /dev/zero")
        << Fault::ReplacedByLinkToDevice << recordOfNoKey(dateOfA);
    QTest::newRow("made unreadable") << Fault::MadeUnreadable << recordOfNoKey(dateOfA);
}

void KeyFaultsTest::faultBetweenReads()
{
    QFETCH(Fault, fault);
    QFETCH(Record, expected);

    KeyImageFile file;
    const fs::path image = file.path().toStdString();
    file.write(keyA());
    VirtualKey key(image);
    TForm1 form(key);

    QVERIFY(readReturnsInTime(form, image));
    QCOMPARE(shownBy(form), recordA());

    switch (fault) {
    case Fault::Removed:
        fs::remove(image);
        break;
    case Fault::EmptiedInPlace:
        fs::resize_file(image, 0);
        break;
    case Fault::CutInsideCode:
        fs::resize_file(image, readOf(FieldGroup::ProductCode).address + 5);
        break;
    case Fault::CutInsideDate:
        fs::resize_file(image, readOf(FieldGroup::RecordDate).address + 8);
        break;
    case Fault::CutInsidePacks:
        fs::resize_file(image, readOf(FieldGroup::Packs).address + 1);
        break;
    case Fault::ReplacedByRename: {
        const fs::path staged = image.parent_path() / "staged.bin";
        writeFile(staged, qBytesOf(keyB()));
        fs::rename(staged, image);
        break;
    }
    case Fault::RewrittenInPlace:
        file.write(keyB());
        break;
    case Fault::ReplacedByDirectory:
        fs::remove(image);
        fs::create_directory(image);
        break;
    case Fault::ReplacedByFifo:
        fs::remove(image);
        if (::mkfifo(image.c_str(), 0600) != 0)
            QSKIP("this file system cannot hold a FIFO");
        break;
    case Fault::ReplacedByLinkToDevice:
        if (!fs::is_character_file("/dev/zero"))
            QSKIP("/dev/zero is not a character device here");
        fs::remove(image);
        fs::create_symlink("/dev/zero", image);
        break;
    case Fault::MadeUnreadable: {
        fs::permissions(image, fs::perms::none);
        const int fd = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            QSKIP("this process bypasses file permissions (root or CAP_DAC_OVERRIDE), so no "
                  "file is unreadable to it");
        }
        break;
    }
    }

    QVERIFY2(readReturnsInTime(form, image), "the read waited for the key");
    QCOMPARE(shownBy(form), expected);

    // Whatever the fault left at the path, the key as it is next is what shows.
    fs::remove_all(image);
    file.write(keyA());
    QVERIFY(readReturnsInTime(form, image));
    QCOMPARE(shownBy(form), recordA());
}

TAPPLICATION_TEST_MAIN(KeyFaultsTest)

#include "KeyFaultsTest.moc"
