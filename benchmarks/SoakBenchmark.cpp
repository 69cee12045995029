// A long run of read commands against a rotating set of keys, through the real window with
// virtual keys on disk: time per read, and resident memory before and after. Memory that grows
// with the number of reads would, in a program left open all day, end in trouble; growth of
// 1 MiB or more over the run is reported as a failure.

#include "EditionTable.h"
#include "KeyImage.h"
#include "KeyMemory.h"
#include "Unit1.h"
#include "VirtualKey.h"
#include "WindowBenchmarkMain.h"

#include <QPushButton>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int reads = 100'000;
constexpr int warmUpReads = 1'000;
constexpr long growthLimitKib = 1024;

// VmRSS of this process in KiB, or -1 where /proc does not tell.
long residentKib()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

QByteArray codeOf(const Edition& entry)
{
    return QByteArray(entry.code.data(), static_cast<qsizetype>(entry.code.size()));
}

// Keys that between them take every branch of the read command and of the edition rule:
// base, SMS and unlisted editions, no key, a key cut short, NULs and malformed GB2312 bytes,
// dates that convert and dates that do not.
std::vector<QByteArray> keyImages()
{
    return {
        KeyImage()
            .put(FieldGroup::KeyNumber, "10001")
            .put(FieldGroup::ProductCode, codeOf(editionTable[0]))
            .put(FieldGroup::RecordDate, "2024/03/15")
            .put(FieldGroup::UsageAndMembership, "SH")
            .put(FieldGroup::GspAndTrial, "11")
            .put(FieldGroup::SupervisedAndRemote, "11")
            .put(FieldGroup::ProjectNumber, "PRJ001")
            .put(FieldGroup::PaymentMode, "1")
            .put(FieldGroup::Packs, "1111111111")
            .bytes(),
        KeyImage()
            .put(FieldGroup::KeyNumber, "10002")
            .put(FieldGroup::ProductCode, codeOf(editionTable[44]))
            .put(FieldGroup::RecordDate, "2025/1/2  ")
            .put(FieldGroup::UsageAndMembership, "I ")
            .put(FieldGroup::Packs, "0000001000")
            .bytes(),
        KeyImage()
            .put(FieldGroup::KeyNumber, "10003")
            .put(FieldGroup::ProductCode, codeOf(editionTable[19]))
            .put(FieldGroup::RecordDate, "1999/12/31")
            .put(FieldGroup::UsageAndMembership, "xH")
            .put(FieldGroup::ProjectNumber, "\xCF\xEE\xC4\xBF"
                                            "01")
            .bytes(),
        QByteArray(),
        KeyImage()
            .put(FieldGroup::KeyNumber, "10005")
            .put(FieldGroup::ProductCode, codeOf(editionTable[3]).left(8))
            .bytes(),
        KeyImage()
            .put(FieldGroup::KeyNumber, QByteArray("1\0"
                                                   "003",
                                                   5))
            .put(FieldGroup::ProductCode, QByteArray(14, '\0'))
            .put(FieldGroup::RecordDate, QByteArray("2024/03/15\0", 10))
            .put(FieldGroup::ProjectNumber, QByteArray("\xFF\x80\x81\0\xA1", 5))
            .put(FieldGroup::Packs, QByteArray("1\0"
                                               "1\0"
                                               "1\0"
                                               "1\0"
                                               "1\0",
                                               10))
            .bytes(),
        KeyImage()
            .put(FieldGroup::KeyNumber, "10007")
            .put(FieldGroup::ProductCode, codeOf(editionTable[50]))
            .put(FieldGroup::RecordDate, "2024/02/30")
            .put(FieldGroup::UsageAndMembership, "S ")
            .put(FieldGroup::GspAndTrial, "1 ")
            .put(FieldGroup::SupervisedAndRemote, " 1")
            .put(FieldGroup::Packs, "0101010101")
            .bytes(),
    };
}

// Each read command reads the next key of the set.
class RotatingKey : public KeyMemory
{
public:
    explicit RotatingKey(const std::vector<KeyImageFile>& files)
    {
        for (const KeyImageFile& file : files)
            m_keys.emplace_back(file.path().toStdString());
    }

    void next() { m_current = (m_current + 1) % m_keys.size(); }

    void read(std::int32_t address, std::int32_t count, char* buffer) override
    {
        m_keys[m_current].read(address, count, buffer);
    }

private:
    std::vector<VirtualKey> m_keys;
    std::size_t m_current = 0;
};

// One press of the read button with a new key, and what the message loop does afterwards.
void readOnce(RotatingKey& key, QPushButton& read)
{
    key.next();
    read.click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_SoakReads(benchmark::State& state)
{
    const std::vector<QByteArray> images = keyImages();
    std::vector<KeyImageFile> files(images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
        files[i].write(images[i]);
    RotatingKey key(files);
    TForm1 form(key);
    form.show();
    auto* read = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    if (read == nullptr) {
        state.SkipWithError("the window has no Button1");
        return;
    }

    // Caches that fill once (fonts, glyphs, the converter) belong to start-up, not to the soak.
    for (int i = 0; i < warmUpReads; ++i)
        readOnce(key, *read);
    const long before = residentKib();

    for (auto _ : state)
        readOnce(key, *read);

    const long after = residentKib();
    const long growth = after - before;
    state.counters["rss_before_KiB"] = static_cast<double>(before);
    state.counters["rss_after_KiB"] = static_cast<double>(after);
    state.counters["rss_growth_KiB"] = static_cast<double>(growth);
    state.counters["keys"] = static_cast<double>(images.size());
    if (before < 0 || after < 0)
        std::fprintf(stderr, "SoakReads: resident memory unknown (no /proc/self/status)\n");
    else if (growth >= growthLimitKib)
        std::fprintf(stderr,
                     "FAIL SoakReads: resident memory grew by %ld KiB over %lld reads "
                     "(limit %ld KiB)\n",
                     growth, static_cast<long long>(state.iterations()), growthLimitKib);
    else
        std::fprintf(stderr,
                     "PASS SoakReads: resident memory grew by %ld KiB over %lld reads "
                     "(limit %ld KiB)\n",
                     growth, static_cast<long long>(state.iterations()), growthLimitKib);
}
BENCHMARK(BM_SoakReads)->Iterations(reads)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[])
{
    return runWindowBenchmarks(argc, argv);
}
