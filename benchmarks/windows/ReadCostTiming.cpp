// What one press of the read button costs on Windows compared with the ten key-memory reads it
// makes: the read command (the key record read and its fields decoded, through the virtual key)
// and the same ten reads on their own, both against the key image that TESMARIN_KEY_IMAGE names,
// as for the program. Prints the median time of each over several rounds and the median ratio.
#include "CodePage936Decoder.h"
#include "KeyRecord.h"
#include "KeySource.h"
#include "PathText.h"
#include "RecordLayout.h"
#include "UserDateFormat.h"
#include "VirtualKey.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Each read opens the image afresh, which under Wine costs round trips to its server: a few runs
// per round suffice. The two kinds of work take turns, round by round, so that a change in the
// machine's load between rounds weighs on both alike.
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
    VirtualKey key(
        pathFromText(processEnvironment(VirtualKey::environmentVariable).value_or(std::string())));
    const std::filesystem::path& image = key.imagePath();
    if (image.empty() || !std::filesystem::is_regular_file(image)) {
        std::fprintf(stderr, "ReadCostTiming: TESMARIN_KEY_IMAGE names no key image file\n");
        return 2;
    }
    const CodePage936Decoder decoder;
    const RecordContext context{decoder, userShortDateFormat(), today()};

    const auto rawReads = [&] {
        std::array<char, 12> buffer;
        for (const GroupRead& read : recordLayout) {
            buffer.fill(' ');
            key.read(read.address, read.count, buffer.data());
            sink = buffer[0];
        }
    };
    const auto readCommand = [&] {
        const KeyRecord record = readKeyRecord(key, context);
        sink = static_cast<char>(record.keyNumber.size());
    };

    // One round of each first, untimed: the first opens of the image and the first decoding
    // cost more than all later ones.
    microsecondsPerRun(rawReads);
    microsecondsPerRun(readCommand);
    std::vector<double> rawTimes, commandTimes, ratios;
    for (int round = 0; round < rounds; ++round) {
        rawTimes.push_back(microsecondsPerRun(rawReads));
        commandTimes.push_back(microsecondsPerRun(readCommand));
        ratios.push_back(commandTimes.back() / rawTimes.back());
    }

    std::printf("key image: %ls\n", image.c_str());
    std::printf("medians of %d rounds of %d runs each\n", rounds, runsPerRound);
    std::printf("ten raw key reads: %10.1f us\n", median(rawTimes));
    std::printf("read command:      %10.1f us\n", median(commandTimes));
    std::printf("ratio read command / raw reads, round by round: %.2f\n", median(ratios));
    return 0;
}
