// Writes the seed corpora of HostAnswersFuzzer and HostRequestsFuzzer into the folder given,
// one folder each: what a well-behaved host and window send, and a few ways to go wrong.

#include "HostProtocol.h"
#include "RecordReads.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace hostProtocol;

// Each call makes the folder if needed, so no caller has to. The stream is a temporary, closed at
// the end of the statement, and binary mode keeps line-break bytes as they are.
void write(const std::filesystem::path& folder, const char* name, const std::string& bytes)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// The answers to the fuzzer's read command, serial 7, from `from` on, each its read's prefill.
std::string answers(std::size_t from = 0, std::uint32_t overrun = 0)
{
    const std::vector<KeyRead> reads = recordReadRequests();
    std::string bytes;
    // The index is the read's own place in the list, not a count of frames: with `from` = 1 the
    // first frame already says 1 and read 0 goes unanswered. Only read 3 carries the overrun.
    for (std::size_t i = from; i < reads.size(); ++i)
        bytes += encodeReadDone(
            {7, static_cast<std::uint32_t>(i), 0, i == 3 ? overrun : 0, reads[i].prefill});
    return bytes;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // The opening that the seeds with answers share; the refusals further down build their own,
    // since their second frame differs.
    const std::string opened = encodeHello() + encodeOpened({OpenFault::None, {}});

    const std::filesystem::path host = root / "HostAnswersFuzzer";
    write(host, "all-answered", opened + answers());
    write(host, "overrun", opened + answers(0, 16));
    write(host, "overrun-whole-guard", opened + answers(0, guardSize));
    // The frame with serial 6 comes first and a full set for serial 7 follows, so the input goes
    // on past the mismatch.
    write(host, "answer-of-another-command",
          opened + encodeReadDone({6, 0, 0, 0, recordReadRequests()[0].prefill}) + answers());
    write(host, "read-not-asked", opened + answers(1));
    write(host, "refused", encodeHello() + encodeOpened({OpenFault::NoRead, "no read"}));
    // The reason mixes plain text with a line break, an escape byte and bytes above 0x7f.
    write(host, "refused-with-controls",
          encodeHello() +
              encodeOpened({OpenFault::OpenFailed, "expired\n\x1b[2J\xff\xfe\xe2\x80\xae"}));
    write(host, "other-file", encodeHello() + encodeOpened({OpenFault::NotTheCheckedFile, {}}));

    const std::filesystem::path window = root / "HostRequestsFuzzer";
    const OpenRequest open{0xfe00, 333607, "/usr/lib/tesmarin-upgrader/keydriver.so"};
    write(window, "open-read-close",
          encodeOpen(open) + encodeRead({7, recordReadRequests()}) + frame(Message::Close));
    write(window, "one-read", encodeOpen(open) + encodeRead({1, {{10, "-----"}}}));
    write(window, "close-with-payload", frame(Message::Close, "x"));
    // An answer where a request belongs: the frame is well formed, but its kind travels the other
    // way.
    write(window, "host-kind", encodeOpened({OpenFault::None, {}}));
    return 0;
}
