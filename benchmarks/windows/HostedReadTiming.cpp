// What running a key driver in its key host costs on Windows: the read command's ten reads and
// the record built from them, through the host, against the same driver loaded in this process.
// Both serve the key image that EXAMPLE_KEY_IMAGE names through the example driver. Prints the
// median time of each over several rounds and the median ratio.
#include "CodePage936Decoder.h"
#include "HostedKey.h"
#include "KeyDriver.h"
#include "KeyRecord.h"
#include "RecordReads.h"
#include "UserDateFormat.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The two ways take turns, round by round, so that a change in the machine's load between
// rounds weighs on both alike.
constexpr int rounds = 15;
constexpr int runsPerRound = 20;

// Keeps the compiler from dropping work whose result nothing reads.
volatile char sink;

// The time one run of `work` takes, averaged over a round, in microseconds.
double microsecondsPerRun(const std::function<void()>& work)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < runsPerRound; ++i)
        work();
    const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
    return elapsed.count() / runsPerRound;
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    if (std::getenv("EXAMPLE_KEY_IMAGE") == nullptr) {
        std::fprintf(stderr, "HostedReadTiming: EXAMPLE_KEY_IMAGE names no key image file\n");
        return 2;
    }
    KeyDriver::Loaded loaded = KeyDriver::load(EXAMPLE_DRIVER);
    if (!loaded.driver) {
        std::fprintf(stderr, "HostedReadTiming: %s\n", loaded.message.c_str());
        return 1;
    }
    HostedKey hosted(EXAMPLE_DRIVER, KEY_HOST);
    if (const std::optional<HostFault> fault = hosted.open()) {
        std::fprintf(stderr, "HostedReadTiming: %s\n", describe(*fault).c_str());
        return 1;
    }
    const CodePage936Decoder decoder;
    const RecordContext context{decoder, userShortDateFormat(), today()};

    const auto inProcess = [&] {
        const KeyRecord record = readKeyRecord(*loaded.driver, context);
        sink = static_cast<char>(record.keyNumber.size());
    };
    const auto throughHost = [&] {
        RecordedReads recorded(hosted.readAll(recordReads()).delivered);
        const KeyRecord record = readKeyRecord(recorded, context);
        sink = static_cast<char>(record.keyNumber.size());
    };

    // One round of each first, untimed: first reads and first decoding cost more.
    microsecondsPerRun(inProcess);
    microsecondsPerRun(throughHost);
    std::vector<double> inProcessTimes, hostTimes, ratios;
    for (int round = 0; round < rounds; ++round) {
        inProcessTimes.push_back(microsecondsPerRun(inProcess));
        hostTimes.push_back(microsecondsPerRun(throughHost));
        ratios.push_back(hostTimes.back() / inProcessTimes.back());
    }

    std::printf("medians of %d rounds of %d read commands each\n", rounds, runsPerRound);
    std::printf("driver in this process: %10.1f us\n", median(inProcessTimes));
    std::printf("through the key host:   %10.1f us\n", median(hostTimes));
    std::printf("ratio host / in process, round by round: %.2f\n", median(ratios));
    return 0;
}
