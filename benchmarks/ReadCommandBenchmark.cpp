// What one press of the read button costs compared with the ten key-memory reads it makes:
// the whole read command through the real window, and the same ten reads on their own, both
// against a virtual key holding the sample record kept with the sources. Everything the read
// command does besides reading (decoding, the date conversion, setting the controls) should
// stay within twice the cost of the reads: the goal is a whole command of at most three times
// the raw reads.

#include "RecordLayout.h"
#include "Unit1.h"
#include "VirtualKey.h"
#include "WindowBenchmarkMain.h"

#include <QMetaMethod>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#ifndef SAMPLE_KEY_FILE
#error "SAMPLE_KEY_FILE must name the sample key kept with the sources"
#endif

namespace {

constexpr double goalRatio = 3;

std::filesystem::path sampleKey()
{
    return SAMPLE_KEY_FILE;
}

void BM_ReadCommand(benchmark::State& state)
{
    VirtualKey key(sampleKey());
    TForm1 form(key);
    form.show();
    // The handler itself, looked up once, so that neither a button nor a name lookup is timed.
    const QMetaObject* meta = form.metaObject();
    const QMetaMethod button1Click = meta->method(meta->indexOfSlot("Button1Click()"));
    if (!button1Click.isValid()) {
        state.SkipWithError("TForm1 has no slot Button1Click()");
        return;
    }
    for (auto _ : state)
        button1Click.invoke(&form, Qt::DirectConnection);
}
BENCHMARK(BM_ReadCommand)->Unit(benchmark::kMicrosecond);

void BM_RawReads(benchmark::State& state)
{
    VirtualKey key(sampleKey());
    std::array<char, 12> buffer;
    for (auto _ : state) {
        for (const GroupRead& read : recordLayout) {
            buffer.fill(' ');
            key.read(read.address, read.count, buffer.data());
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_RawReads)->Unit(benchmark::kMicrosecond);

// The console's table, and each benchmark's time per iteration kept for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_microseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio() const
    {
        const auto command = m_microseconds.find("BM_ReadCommand");
        const auto raw = m_microseconds.find("BM_RawReads");
        if (command == m_microseconds.end() || raw == m_microseconds.end())
            return;
        std::printf("\nread command / its raw key reads: %.1f us / %.1f us = %.2f (goal: at most "
                    "%.0f)\n",
                    command->second, raw->second, command->second / raw->second, goalRatio);
    }

private:
    std::map<std::string, double> m_microseconds;
};

} // namespace

int main(int argc, char* argv[])
{
    if (!std::filesystem::is_regular_file(sampleKey())) {
        std::fprintf(stderr, "ReadCommandBenchmark: no sample key at %s\n", sampleKey().c_str());
        return 1;
    }
    RatioReporter reporter;
    const int status = runWindowBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return status;
}
