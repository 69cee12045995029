// A long run of read commands against a rotating set of keys, through the real window with
// virtual keys on disk: time per read, and resident memory before and after. Memory that grows
// with the number of reads would, in a program left open all day, end in trouble; the goal is
// growth of less than 1 MiB over the run. ReadMemoryTest checks the heap for the same fault in
// a run short enough for every build.

#include "RotatingKey.h"
#include "Unit1.h"
#include "WindowBenchmarkMain.h"

#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int reads = 100'000;
constexpr int warmUpReads = 1'000;
constexpr long growthGoalKib = 1024;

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
    RotatingKey key;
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
    state.counters["keys"] = static_cast<double>(key.size());
    if (before < 0 || after < 0) {
        std::printf("resident memory: unknown (no /proc/self/status)\n");
        return;
    }
    state.counters["rss_before_KiB"] = static_cast<double>(before);
    state.counters["rss_after_KiB"] = static_cast<double>(after);
    std::printf("resident memory over %lld reads: %.1f MiB before, %.1f MiB after, growth %ld KiB "
                "(goal: under %ld KiB)\n",
                static_cast<long long>(state.iterations()), before / 1024.0, after / 1024.0,
                after - before, growthGoalKib);
}
BENCHMARK(BM_SoakReads)->Iterations(reads)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[])
{
    return runWindowBenchmarks(argc, argv);
}
