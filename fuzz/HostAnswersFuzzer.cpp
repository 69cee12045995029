// The window's hearing of its key host, from any bytes the host may send: the window must take
// no more than it asked for, believe nothing it did not check, and end with an outcome it can
// tell the user in a bounded message.
//
// Input layout: the host's bytes as the window receives them after starting a host for a read
// command: its Hello, its answer to the Open, then its answers to the record's ten reads.

#include "HostAnswers.h"
#include "HostFault.h"
#include "HostLimits.h"
#include "HostText.h"
#include "RecordReads.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace {

using hostAnswers::Heard;

[[noreturn]] void fail(const char* rule)
{
    std::fprintf(stderr, "the window broke a rule: %s\n", rule);
    std::abort();
}

void check(bool holds, const char* rule)
{
    if (!holds)
        fail(rule);
}

// The bytes a UTF-8 sequence starting with `first` takes; 0 for a byte that starts none.
std::size_t sequenceLength(unsigned char first)
{
    if (first < 0x80)
        return 1;
    if (first >= 0xc2 && first < 0xe0)
        return 2;
    if (first >= 0xe0 && first < 0xf0)
        return 3;
    if (first >= 0xf0 && first < 0xf5)
        return 4;
    return 0;
}

// Strict UTF-8 (shortest forms, no surrogates, nothing past U+10FFFF) without C0 or C1 control
// characters.
bool printableUtf8(std::string_view text)
{
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        const std::size_t length = sequenceLength(byte(0));
        if (length == 0 || i + length > text.size())
            return false;
        char32_t c = length == 1 ? byte(0) : byte(0) & (0xff >> (length + 1));
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(k) & 0xc0) != 0x80)
                return false;
            c = (c << 6) | (byte(k) & 0x3f);
        }
        if (c < smallest[length] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff) || c < 0x20 ||
            (c >= 0x7f && c <= 0x9f))
            return false;
        i += length;
    }
    return true;
}

std::size_t characters(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char byte : utf8)
        count += (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
    return count;
}

// A message the window shows must name the driver and stay short, whatever the host said.
void checkMessage(const HostFault& fault)
{
    const std::string text = describe(fault);
    check(text.find(fault.driver.string()) != std::string::npos, "every message names the driver");
    check(characters(text) < 1000, "every message is bounded");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t taken = 0;
    const hostAnswers::Receive receive = [&](std::span<std::byte>& bytes,
                                             hostAnswers::Clock::time_point) {
        const std::size_t count = std::min(bytes.size(), size - taken);
        std::memcpy(bytes.data(), data + taken, count);
        taken += count;
        bytes = bytes.subspan(count);
        return bytes.empty() ? HostProcess::Transfer::Done : HostProcess::Transfer::Ended;
    };
    const auto deadline = hostAnswers::Clock::now() + hostLimits::start;
    const std::filesystem::path driver = "/opt/vendor/keydriver.so";
    const auto faultOf = [&](HostFault::Kind kind, std::string detail = {}) {
        return HostFault{kind, HostFault::Step::Read, driver, std::move(detail), {}};
    };

    const hostProtocol::ReadRequest request{7, recordReadRequests()};
    std::size_t most =
        hostProtocol::headerSize + 4 + hostProtocol::headerSize + 4 + hostProtocol::maxReasonSize;
    for (const hostProtocol::KeyRead& read : request.reads)
        most += hostProtocol::headerSize + hostProtocol::readDoneHeadSize + read.prefill.size();

    if (hostAnswers::hearHello(receive, deadline) == Heard::Answered) {
        hostProtocol::Opened opened;
        const Heard heard = hostAnswers::hearOpened(receive, deadline, opened);
        if (heard == Heard::Answered && opened.fault != hostProtocol::OpenFault::None) {
            check(opened.reason.size() <= hostProtocol::maxReasonSize, "a reason is bounded");
            const std::string quoted = quoteHostText(opened.reason);
            check(printableUtf8(quoted), "a quoted reason is printable UTF-8");
            check(characters(quoted) <= maxQuotedCharacters, "a quoted reason is bounded");
            if (opened.fault == hostProtocol::OpenFault::NotTheCheckedFile) {
                checkMessage(faultOf(HostFault::Kind::Replaced));
            } else {
                HostFault fault = faultOf(HostFault::Kind::Unusable, quoted);
                fault.loadFault = static_cast<DriverFault>(opened.fault);
                checkMessage(fault);
            }
        } else if (heard == Heard::Answered) {
            const hostAnswers::ReadsHeard reads =
                hostAnswers::hearReads(receive, request, hostAnswers::Clock::now());
            check(reads.answers.size() <= request.reads.size(), "no more answers than reads");
            for (std::size_t i = 0; i < reads.answers.size(); ++i) {
                const hostProtocol::ReadDone& done = reads.answers[i];
                check(done.serial == request.serial && done.index == i,
                      "each answer is the one awaited");
                check(done.buffer.size() == request.reads[i].prefill.size(),
                      "each buffer is the size asked for");
                check(done.overrun <= hostProtocol::guardSize,
                      "an overrun is bounded by the guard");
                check(done.overrun == 0 || i + 1 == reads.answers.size(),
                      "nothing is heard after an overrun");
                if (done.overrun != 0)
                    checkMessage(faultOf(
                        HostFault::Kind::Overrun,
                        overrunPlace(done.overrun, done.buffer.size(), request.reads[i].address)));
            }
            if (reads.heard == Heard::Garbled)
                checkMessage(faultOf(HostFault::Kind::Garbled));
        }
    }
    check(taken <= most, "the window takes no more bytes than its answers can hold");
    return 0;
}
