// What running a key driver in its key host costs: the read command's ten reads and the record
// built from them, through the host, against the same driver loaded in this process. The
// driver is the test driver, whose reads take the milliseconds the benchmark's argument gives:
// 1, as a USB key takes, and 0, a read from memory. Goal: through the host at most 1.05 times
// the in-process figure with the 1 ms driver; the in-memory figures have none.

#include "HostedKey.h"
#include "KeyDriver.h"
#include "KeyRecord.h"
#include "RecordReads.h"
#include "TestHost.h"
#include "TextDecoder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {

class Latin1Decoder : public TextDecoder
{
public:
    std::u16string decode(std::string_view bytes) const override
    {
        return std::u16string(bytes.begin(), bytes.end());
    }
};

const Latin1Decoder decoder;

// Each read's time, for the driver in this process and the host started after this.
void setReadTime(const benchmark::State& state)
{
    ::setenv("TEST_DRIVER_READ_MS", std::to_string(state.range(0)).c_str(), 1);
}

void BM_InProcess(benchmark::State& state)
{
    setReadTime(state);
    KeyDriver::Loaded loaded = KeyDriver::load(TEST_DRIVER);
    if (!loaded.driver) {
        state.SkipWithError(loaded.message.c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(readKeyRecord(*loaded.driver, {decoder, {}, std::nullopt}));
}
BENCHMARK(BM_InProcess)->ArgName("read_ms")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_ThroughHost(benchmark::State& state)
{
    setReadTime(state);
    HostedKey key(identifyDriver(TEST_DRIVER), testHost(KEY_HOST));
    if (const std::optional<HostFault> fault = key.open()) {
        state.SkipWithError(describe(*fault).c_str());
        return;
    }
    for (auto _ : state) {
        HostedKey::Reads reads = key.readAll(recordReadRequests());
        DeliveredReads recorded(std::move(reads.delivered));
        benchmark::DoNotOptimize(readKeyRecord(recorded, {decoder, {}, std::nullopt}));
    }
}
BENCHMARK(BM_ThroughHost)->ArgName("read_ms")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
