// What one press of the read button costs on Windows compared with the ten key-memory reads it
// makes: the read command (the key record read and its fields decoded, through the virtual key)
// and the same ten reads on their own, both against the key image that TESMARIN_KEY_IMAGE names,
// as for the program. Prints the median time of each over several rounds and their ratio.
#include "CodePage936Decoder.h"
#include "KeyRecord.h"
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

// Each read opens the image afresh, which under Wine costs a round trip to its server: few runs
// give steady figures.
constexpr int rounds = 9;
constexpr int iterationsPerRound = 50;

// Keeps the compiler from dropping work whose result nothing reads.
volatile char sink;

// The median over the rounds of the time one call of `work` takes, in microseconds.
double medianMicroseconds(const std::function<void()>& work)
{
    for (int i = 0; i < iterationsPerRound / 10; ++i)
        work();
    std::vector<double> perCall;
    for (int round = 0; round < rounds; ++round) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < iterationsPerRound; ++i)
            work();
        const std::chrono::duration<double, std::micro> elapsed = Clock::now() - start;
        perCall.push_back(elapsed.count() / iterationsPerRound);
    }
    std::nth_element(perCall.begin(), perCall.begin() + rounds / 2, perCall.end());
    return perCall[rounds / 2];
}

} // namespace

int main()
{
    VirtualKey key = VirtualKey::fromEnvironment();
    const std::filesystem::path& image = key.imagePath();
    if (image.empty() || !std::filesystem::is_regular_file(image)) {
        std::fprintf(stderr, "ReadCostTiming: TESMARIN_KEY_IMAGE names no key image file\n");
        return 2;
    }
    const CodePage936Decoder decoder;
    const RecordContext context{decoder, userShortDateFormat(), today()};

    const double rawReads = medianMicroseconds([&] {
        std::array<char, 12> buffer;
        for (const GroupRead& read : recordLayout) {
            buffer.fill(' ');
            key.read(read.address, read.count, buffer.data());
            sink = buffer[0];
        }
    });
    const double readCommand = medianMicroseconds([&] {
        const KeyRecord record = readKeyRecord(key, context);
        sink = static_cast<char>(record.keyNumber.size());
    });

    std::printf("key image: %ls\n", image.c_str());
    std::printf("median of %d rounds of %d runs each\n", rounds, iterationsPerRound);
    std::printf("ten raw key reads: %10.2f us\n", rawReads);
    std::printf("read command:      %10.2f us\n", readCommand);
    std::printf("ratio read command / raw reads: %.2f\n", readCommand / rawReads);
    return 0;
}
