#include "HostedKey.h"

#include "HostLimits.h"
#include "Message.h"
#include "PathText.h"
#include "ReadJournal.h"

#include <array>
#include <cstring>
#include <thread>
#include <utility>

using hostProtocol::Message;

namespace {

std::span<const std::byte> bytesOf(const std::string& text)
{
    return std::as_bytes(std::span(text.data(), text.size()));
}

// How long the window watches the journal awake for the next read before it sleeps until the
// host's last word. A healthy driver reads in microseconds, and a thread that sleeps takes
// about as long again to wake; a driver slower than this is slow enough to sleep through.
constexpr auto awakeWait = std::chrono::microseconds(50);

// A moment's rest in a busy wait that keeps the processor: the host, on another one, goes on at
// full speed, where a system call at every turn would slow it down. Now and then the processor
// is offered to the host anyway, in case the two share it.
void relax(unsigned turn)
{
    if (turn % 64 == 63) {
        std::this_thread::yield();
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

enum class Awaited
{
    AllDone,  // the host finished every read and said so
    TimedOut, // a read overstayed its limit
    Ended,    // the host's end closed first
    Garbled,  // the host said something else, or said it too early
};

// Waits for the host to finish every read of `journal`: awake while the reads come in quickly,
// then asleep until the host says it is done. Each read has the read limit, counted from the
// end of the one before, the first from now.
Awaited awaitReads(HostProcess& process, const ReadJournal& journal)
{
    using Clock = HostProcess::Clock;
    Clock::time_point lastEnd = Clock::now();
    std::size_t seen = 0;
    const auto moved = [&] {
        const std::size_t finished = journal.finished();
        if (finished == seen)
            return false;
        seen = finished;
        lastEnd = journal.finishedAt(finished - 1, lastEnd);
        return true;
    };

    Clock::time_point lastMove = lastEnd;
    for (unsigned turn = 0; seen < journal.reads() && Clock::now() - lastMove < awakeWait; ++turn) {
        if (moved())
            lastMove = Clock::now();
        else
            relax(turn);
    }

    std::array<std::byte, hostProtocol::headerSize> header;
    std::span<std::byte> unread(header);
    for (;;) {
        const HostProcess::Transfer got = process.receive(unread, lastEnd + hostLimits::read);
        if (got == HostProcess::Transfer::Done)
            break;
        if (got == HostProcess::Transfer::TimedOut && moved())
            continue;
        return got == HostProcess::Transfer::TimedOut ? Awaited::TimedOut : Awaited::Ended;
    }
    const std::optional<hostProtocol::Header> parsed = hostProtocol::parseHeader(header);
    if (!parsed || parsed->kind != Message::ReadsDone || parsed->length != 0 ||
        journal.finished() != journal.reads())
        return Awaited::Garbled;
    return Awaited::AllDone;
}

} // namespace

struct HostedKey::Received
{
    std::optional<HostFault> fault;
    std::string payload;
};

HostedKey::HostedKey(std::filesystem::path driver, HostProgram host)
    : m_driver(std::move(driver)), m_host(std::move(host))
{
}

HostedKey::~HostedKey()
{
    close();
}

HostFault HostedKey::fail(HostFault::Kind kind, HostFault::Step step, std::string detail,
                          std::chrono::milliseconds waited)
{
    endHost();
    HostFault fault{kind, step, m_driver, std::move(detail), waited};
    if (fault.lasting())
        m_lasting = fault;
    return fault;
}

HostFault HostedKey::lost(HostProcess::Transfer transfer, HostFault::Step step,
                          std::chrono::milliseconds limit)
{
    if (transfer == HostProcess::Transfer::TimedOut)
        return fail(HostFault::Kind::TimedOut, step, {}, limit);
    // The host's end closed: it is ending, or has ended; a moment is enough to learn how.
    std::optional<std::string> how =
        m_process->waitForEnd(HostProcess::Clock::now() + std::chrono::seconds(1));
    return fail(HostFault::Kind::Ended, step, how ? *how : message(MessageId::HostClosedChannel));
}

void HostedKey::endHost()
{
    std::unique_ptr<HostProcess> process;
    {
        const std::lock_guard lock(m_lock);
        process = std::move(m_process);
    }
}

HostedKey::Received HostedKey::receive(Message expected, HostFault::Step step,
                                       std::chrono::milliseconds limit)
{
    const auto deadline = HostProcess::Clock::now() + limit;
    std::array<std::byte, hostProtocol::headerSize> header;
    std::span<std::byte> headerRest(header);
    if (const auto got = m_process->receive(headerRest, deadline);
        got != HostProcess::Transfer::Done)
        return {lost(got, step, limit), {}};
    const std::optional<hostProtocol::Header> parsed = hostProtocol::parseHeader(header);
    if (!parsed || parsed->kind != expected)
        return {fail(HostFault::Kind::Garbled, step, {}), {}};
    std::string payload(parsed->length, '\0');
    std::span<std::byte> payloadRest = std::as_writable_bytes(std::span(payload));
    if (const auto got = m_process->receive(payloadRest, deadline);
        got != HostProcess::Transfer::Done)
        return {lost(got, step, limit), {}};
    return {std::nullopt, std::move(payload)};
}

std::optional<HostFault> HostedKey::startHost()
{
    std::string reason;
    std::unique_ptr<HostProcess> process = HostProcess::start(m_host, reason);
    if (!process)
        return fail(HostFault::Kind::NotStarted, HostFault::Step::Start, reason);
    {
        const std::lock_guard lock(m_lock);
        if (m_abandoned)
            return HostFault{HostFault::Kind::Ended,
                             HostFault::Step::Start,
                             m_driver,
                             message(MessageId::HostStoppedWithWindow),
                             {}};
        m_process = std::move(process);
    }

    // The host's start is not the driver's time: it has a limit of its own.
    Received hello = receive(Message::Hello, HostFault::Step::Start, hostLimits::start);
    if (hello.fault)
        return hello.fault;
    if (hostProtocol::decodeHello(hello.payload) != hostProtocol::version)
        return fail(HostFault::Kind::Garbled, HostFault::Step::Start, {});
    return std::nullopt;
}

std::optional<HostFault> HostedKey::open()
{
    if (m_abandoned)
        return HostFault{HostFault::Kind::Ended,
                         HostFault::Step::Start,
                         m_driver,
                         message(MessageId::HostStoppedWithWindow),
                         {}};
    if (m_lasting)
        return m_lasting;
    if (m_process)
        return std::nullopt;
    if (std::optional<HostFault> fault = startHost())
        return fault;

    const std::string request = hostProtocol::encodeOpen(pathText(m_driver));
    const auto sent =
        m_process->send(bytesOf(request), HostProcess::Clock::now() + hostLimits::open);
    if (sent != HostProcess::Transfer::Done)
        return lost(sent, HostFault::Step::Open, hostLimits::open);
    Received answer = receive(Message::Opened, HostFault::Step::Open, hostLimits::open);
    if (answer.fault)
        return answer.fault;
    const std::optional<hostProtocol::Opened> opened = hostProtocol::decodeOpened(answer.payload);
    if (!opened)
        return fail(HostFault::Kind::Garbled, HostFault::Step::Open, {});
    if (opened->fault != 0)
        return fail(HostFault::Kind::Unusable, HostFault::Step::Open, opened->message);
    return std::nullopt;
}

HostedKey::Reads HostedKey::readAll(std::span<const hostProtocol::KeyRead> reads)
{
    Reads result;
    result.delivered.resize(reads.size());
    if (reads.empty())
        return result;
    if ((result.fault = open()))
        return result;

    std::optional<ReadJournal> journal = ReadJournal::over(m_process->journal(), reads);
    if (!journal) {
        // More than one request holds: the host would refuse it.
        result.fault = fail(HostFault::Kind::Garbled, HostFault::Step::Read, {});
        return result;
    }
    journal->clear();
    const std::string request = hostProtocol::encodeRead(reads);
    const auto sent =
        m_process->send(bytesOf(request), HostProcess::Clock::now() + hostLimits::read);
    if (sent != HostProcess::Transfer::Done) {
        result.fault = lost(sent, HostFault::Step::Read, hostLimits::read);
        return result;
    }
    const Awaited awaited = awaitReads(*m_process, *journal);

    // The reads finished stand, however the wait ended; they are taken before a fault ends the
    // host and its memory with it.
    const std::size_t finished = journal->finished();
    for (std::size_t i = 0; i < finished; ++i) {
        hostProtocol::ReadDone done = journal->outcome(i);
        if (done.overrun != 0) {
            result.fault =
                fail(HostFault::Kind::Overrun, HostFault::Step::Read,
                     message(MessageId::HostOverrunPlace,
                             {std::to_string(done.overrun), std::to_string(reads[i].prefill.size()),
                              std::to_string(reads[i].address)}));
            return result;
        }
        if (done.result == 0)
            result.delivered[i] = std::move(done.buffer);
    }
    switch (awaited) {
    case Awaited::AllDone:
        break;
    case Awaited::TimedOut:
        result.fault =
            lost(HostProcess::Transfer::TimedOut, HostFault::Step::Read, hostLimits::read);
        break;
    case Awaited::Ended:
        result.fault = lost(HostProcess::Transfer::Ended, HostFault::Step::Read, hostLimits::read);
        break;
    case Awaited::Garbled:
        result.fault = fail(HostFault::Kind::Garbled, HostFault::Step::Read, {});
        break;
    }
    return result;
}

bool HostedKey::read(std::int32_t address, std::int32_t count, char* buffer)
{
    if (address < 0 || count <= 0 || std::uint32_t(count) > hostProtocol::maxReadCount ||
        buffer == nullptr)
        return false;
    const hostProtocol::KeyRead request{static_cast<std::uint32_t>(address),
                                        std::string(buffer, static_cast<std::size_t>(count))};
    Reads reads = readAll(std::span(&request, 1));
    if (reads.fault)
        m_lastFault = reads.fault;
    if (!reads.delivered[0])
        return false;
    std::memcpy(buffer, reads.delivered[0]->data(), reads.delivered[0]->size());
    return true;
}

std::optional<HostFault> HostedKey::takeFault()
{
    return std::exchange(m_lastFault, std::nullopt);
}

void HostedKey::close()
{
    if (!m_process)
        return;
    const auto deadline = HostProcess::Clock::now() + hostLimits::close;
    const std::string request = hostProtocol::frame(Message::Close);
    if (m_process->send(bytesOf(request), deadline) == HostProcess::Transfer::Done)
        m_process->waitForEnd(deadline);
    endHost();
}

void HostedKey::abandon() noexcept
{
    const std::lock_guard lock(m_lock);
    m_abandoned = true;
    if (m_process)
        m_process->kill();
}
