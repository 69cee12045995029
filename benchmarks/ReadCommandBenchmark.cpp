// What one press of the read button costs compared with the ten key-memory reads it makes:
// the whole read command through the real window, and the same ten reads on their own, both
// against a virtual key holding the sample record kept with the sources. Everything the read
// command does besides reading (decoding, the date conversion, setting the controls) should
// stay within twice the cost of the reads, so that the whole command is at most three times
// the raw reads.
//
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

namespace {

std::filesystem::path sampleKey()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "keys" / "sample.key";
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

} // namespace

int main(int argc, char* argv[])
{
    if (!std::filesystem::is_regular_file(sampleKey())) {
        std::fprintf(stderr, "ReadCommandBenchmark: no sample key at %s\n", sampleKey().c_str());
        return 1;
    }
    return runWindowBenchmarks(argc, argv);
}
