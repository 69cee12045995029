// What running a key driver in its key host costs: the read command's ten reads and the record
// built from them, through the host, against the same driver loaded in this process. Both serve
// the sample key through the example driver. Goal: at most 1.5 times the in-process figure.

#include "HostedKey.h"
#include "KeyDriver.h"
#include "KeyRecord.h"
#include "RecordReads.h"
#include "TestHost.h"
#include "TextDecoder.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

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

void BM_InProcess(benchmark::State& state)
{
    ::setenv("EXAMPLE_KEY_IMAGE", SAMPLE_KEY_FILE, 1);
    KeyDriver::Loaded loaded = KeyDriver::load(EXAMPLE_DRIVER);
    if (!loaded.driver) {
        state.SkipWithError(loaded.message.c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(readKeyRecord(*loaded.driver, {decoder, {}, std::nullopt}));
}
BENCHMARK(BM_InProcess)->Unit(benchmark::kMicrosecond);

void BM_ThroughHost(benchmark::State& state)
{
    ::setenv("EXAMPLE_KEY_IMAGE", SAMPLE_KEY_FILE, 1);
    HostedKey key(EXAMPLE_DRIVER, testHost(KEY_HOST));
    if (const std::optional<HostFault> fault = key.open()) {
        state.SkipWithError(describe(*fault).c_str());
        return;
    }
    for (auto _ : state) {
        HostedKey::Reads reads = key.readAll(recordReads());
        RecordedReads recorded(std::move(reads.delivered));
        benchmark::DoNotOptimize(readKeyRecord(recorded, {decoder, {}, std::nullopt}));
    }
}
BENCHMARK(BM_ThroughHost)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
