// What running a key driver in its key host costs on Windows: the read command's ten reads and
// the record built from them, through the host, against the same driver loaded in this process.
// Both serve the key image that EXAMPLE_KEY_IMAGE names through the example driver. Prints the
// median time of each over several rounds and the median ratio.
#include "CodePage936Decoder.h"
#include "HostedKey.h"
#include "KeyDriver.h"
#include "KeyRecord.h"
#include "RecordReads.h"
#include "TimedInTurns.h"
#include "UserDateFormat.h"

#include <cstdio>
#include <cstdlib>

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
    HostedKey hosted(identifyDriver(EXAMPLE_DRIVER), KEY_HOST);
    if (const std::optional<HostFault> fault = hosted.open()) {
        std::fprintf(stderr, "HostedReadTiming: %s\n", describe(*fault).c_str());
        return 1;
    }
    const CodePage936Decoder decoder;
    const RecordContext context{decoder, userShortDateFormat(), today()};

    const auto inProcess = [&] {
        const KeyRecord record = readKeyRecord(*loaded.driver, context);
        timedInTurns::sink = static_cast<char>(record.keyNumber.size());
    };
    const auto throughHost = [&] {
        RecordedReads recorded(hosted.readAll(recordReads()).delivered);
        const KeyRecord record = readKeyRecord(recorded, context);
        timedInTurns::sink = static_cast<char>(record.keyNumber.size());
    };

    const timedInTurns::Medians medians = timedInTurns::compare(inProcess, throughHost);
    std::printf("medians of %d rounds of %d read commands each\n", timedInTurns::rounds,
                timedInTurns::runsPerRound);
    std::printf("driver in this process: %10.1f us\n", medians.first);
    std::printf("through the key host:   %10.1f us\n", medians.second);
    std::printf("ratio host / in process, round by round: %.2f\n", medians.ratio);
    return 0;
}
