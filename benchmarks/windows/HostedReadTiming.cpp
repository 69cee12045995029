// What running a key driver in its key host costs on Windows: the read command's ten reads and
// the record built from them, through the host, against the same driver loaded in this process.
// The driver is the test driver, whose reads take 1 ms, as a USB key's do, then none, as a read
// from memory. Prints the median time of each over several rounds and the median ratio.
#include "CodePage936Decoder.h"
#include "HostedKey.h"
#include "KeyDriver.h"
#include "KeyRecord.h"
#include "RecordReads.h"
#include "TimedInTurns.h"
#include "UserDateFormat.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Times both with each read taking `readTime` ms; false when the driver cannot be used.
bool compare(const char* readTime)
{
    ::_putenv_s("TEST_DRIVER_READ_MS", readTime);
    KeyDriver::Loaded loaded = KeyDriver::load(TEST_DRIVER);
    if (!loaded.driver) {
        std::fprintf(stderr, "HostedReadTiming: %s\n", loaded.message.c_str());
        return false;
    }
    HostedKey hosted(identifyDriver(TEST_DRIVER), KEY_HOST);
    if (const std::optional<HostFault> fault = hosted.open()) {
        std::fprintf(stderr, "HostedReadTiming: %s\n", describe(*fault).c_str());
        return false;
    }
    const CodePage936Decoder decoder;
    const RecordContext context{decoder, userShortDateFormat(), today()};

    const auto inProcess = [&] {
        const KeyRecord record = readKeyRecord(*loaded.driver, context);
        timedInTurns::sink = static_cast<char>(record.keyNumber.size());
    };
    const auto throughHost = [&] {
        DeliveredReads recorded(hosted.readAll(recordReadRequests()).delivered);
        const KeyRecord record = readKeyRecord(recorded, context);
        timedInTurns::sink = static_cast<char>(record.keyNumber.size());
    };

    const timedInTurns::Medians medians = timedInTurns::compare(inProcess, throughHost);
    std::printf("reads of %s ms: medians of %d rounds of %d read commands each\n", readTime,
                timedInTurns::rounds, timedInTurns::runsPerRound);
    std::printf("  driver in this process: %10.1f us\n", medians.first);
    std::printf("  through the key host:   %10.1f us\n", medians.second);
    std::printf("  ratio host / in process, round by round: %.3f\n", medians.ratio);
    return true;
}

} // namespace

int main()
{
    return compare("1") && compare("0") ? 0 : 1;
}
