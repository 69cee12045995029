#include "RotatingKey.h"
#include "TestMain.h"
#include "Unit1.h"

#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// A program left open all day reads many keys; memory that grows with each read would end in
// trouble. The heap is weighed before and after a run of reads through the shown window, each
// followed by what the message loop does next, and must grow by less than half the smallest
// block malloc hands out, on average, per read.

namespace {

constexpr int warmUpReads = 1'500;
constexpr int reads = 1'500;
// malloc's smallest block takes 32 bytes with its header, so a read that leaves even one
// block behind grows the heap by at least that much. Without a leak the heap still moves by
// a few bytes a read over a run this short, as Qt's caches settle.
constexpr double allowedBytesPerRead = 16;

// Bytes of the heap in use, mapped blocks included.
double heapInUse()
{
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

// The rotating keys, and on request one block of the given size kept for good at every read
// command: a leak of the smallest kind, to show that the weighing sees one.
class LeakingKey : public RotatingKey
{
public:
    explicit LeakingKey(std::size_t leakPerRead) : m_leakPerRead(leakPerRead) {}

    bool read(std::int32_t address, std::int32_t count, char* buffer) override
    {
        if (m_leakPerRead > 0 && address == 10)
            m_kept.push_back(std::make_unique<char[]>(m_leakPerRead));
        return RotatingKey::read(address, count, buffer);
    }

private:
    std::size_t m_leakPerRead;
    std::vector<std::unique_ptr<char[]>> m_kept;
};

} // namespace

class ReadMemoryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void heapStaysFlatOverManyReads_data();
    void heapStaysFlatOverManyReads();
};

void ReadMemoryTest::initTestCase()
{
    if (heapInUse() < 0)
        QSKIP("the C library does not tell how much of its heap is in use");
}

void ReadMemoryTest::heapStaysFlatOverManyReads_data()
{
    QTest::addColumn<int>("leakPerRead");
    QTest::addColumn<bool>("flat");

    QTest::newRow("read command") << 0 << true;
    QTest::newRow("read command and a key that leaks a byte a read") << 1 << false;
}

void ReadMemoryTest::heapStaysFlatOverManyReads()
{
    QFETCH(int, leakPerRead);
    QFETCH(bool, flat);

    LeakingKey key(static_cast<std::size_t>(leakPerRead));
    TForm1 form(key);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* read = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    QVERIFY(read != nullptr);
    const auto readOnce = [&] {
        key.next();
        read->click();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // What fills once (glyphs, styles, the text converter) is no growth.
    for (int i = 0; i < warmUpReads; ++i)
        readOnce();
    const double before = heapInUse();
    for (int i = 0; i < reads; ++i)
        readOnce();
    const double perRead = (heapInUse() - before) / reads;

    QVERIFY2((perRead < allowedBytesPerRead) == flat,
             qPrintable(QStringLiteral("the heap grew by %1 bytes per read over %2 reads")
                            .arg(perRead)
                            .arg(reads)));
}

TAPPLICATION_TEST_MAIN(ReadMemoryTest)

#include "ReadMemoryTest.moc"
