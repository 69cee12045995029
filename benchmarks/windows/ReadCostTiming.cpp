// What one press of the read button costs on Windows compared with the ten key-memory reads it
// makes: the read command (the key record read and its fields decoded, through the virtual key)
// and the same ten reads on their own, both against the key image that TESMARIN_KEY_IMAGE names,
// as for the program. Prints the median time of each over several rounds and the median ratio.
#include "CodePage936Decoder.h"
#include "KeyRecord.h"
#include "KeySource.h"
#include "PathText.h"
#include "RecordLayout.h"
#include "TimedInTurns.h"
#include "UserDateFormat.h"
#include "VirtualKey.h"

#include <array>
#include <cstdio>
#include <filesystem>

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
            timedInTurns::sink = buffer[0];
        }
    };
    const auto readCommand = [&] {
        const KeyRecord record = readKeyRecord(key, context);
        timedInTurns::sink = static_cast<char>(record.keyNumber.size());
    };

    const timedInTurns::Medians medians = timedInTurns::compare(rawReads, readCommand);
    std::printf("key image: %ls\n", image.c_str());
    std::printf("medians of %d rounds of %d runs each\n", timedInTurns::rounds,
                timedInTurns::runsPerRound);
    std::printf("ten raw key reads: %10.1f us\n", medians.first);
    std::printf("read command:      %10.1f us\n", medians.second);
    std::printf("ratio read command / raw reads, round by round: %.2f\n", medians.ratio);
    return 0;
}
