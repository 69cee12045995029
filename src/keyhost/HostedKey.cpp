#include "HostedKey.h"

#include "HostAnswers.h"
#include "HostLimits.h"
#include "HostText.h"
#include "Message.h"
#include "PathText.h"

#include <cstring>
#include <utility>

using hostAnswers::Heard;

namespace {

std::span<const std::byte> bytesOf(const std::string& text)
{
    return std::as_bytes(std::span(text.data(), text.size()));
}

} // namespace

HostedKey::HostedKey(DriverIdentity driver, HostProgram host)
    : m_driver(std::move(driver)), m_host(std::move(host))
{
}

HostedKey::~HostedKey()
{
    close();
}

HostFault HostedKey::fail(HostFault fault)
{
    endHost();
    if (fault.lasting())
        m_lasting = fault;
    return fault;
}

HostFault HostedKey::fail(HostFault::Kind kind, HostFault::Step step, std::string detail,
                          std::chrono::milliseconds limit)
{
    return fail(HostFault{kind, step, m_driver.path, std::move(detail), limit});
}

HostFault HostedKey::failed(Heard heard, HostFault::Step step, std::chrono::milliseconds limit,
                            HostProcess::Clock::time_point deadline)
{
    switch (heard) {
    case Heard::TimedOut:
        return fail(HostFault::Kind::TimedOut, step, {}, limit);
    case Heard::Garbled:
        return fail(HostFault::Kind::Garbled, step, {});
    case Heard::Ended:
    case Heard::Answered:
        break;
    }
    // The host's end closed: it is ending, or has ended. How is told if the host is gone
    // within the step's limit, which no fault outlasts.
    const std::optional<std::string> how = m_process->waitForEnd(
        std::min(deadline, HostProcess::Clock::now() + std::chrono::seconds(1)));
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

hostAnswers::Receive HostedKey::receiver() const
{
    return [process = m_process.get()](std::span<std::byte>& bytes,
                                       HostProcess::Clock::time_point deadline) {
        return process->receive(bytes, deadline);
    };
}

Heard HostedKey::send(const std::string& request, HostProcess::Clock::time_point deadline)
{
    return hostAnswers::heardOf(m_process->send(bytesOf(request), deadline));
}

std::optional<HostFault> HostedKey::startHost()
{
    // The host's start is not the driver's time: it has a limit of its own, counted from here.
    const auto deadline = HostProcess::Clock::now() + hostLimits::start;
    std::string reason;
    std::unique_ptr<HostProcess> process = HostProcess::start(m_host, reason);
    if (!process)
        return fail(HostFault::Kind::NotStarted, HostFault::Step::Start, reason);
    {
        const std::lock_guard lock(m_lock);
        if (m_abandoned)
            return HostFault{HostFault::Kind::Ended,
                             HostFault::Step::Start,
                             m_driver.path,
                             message(MessageId::HostStoppedWithWindow),
                             {}};
        m_process = std::move(process);
    }

    if (const Heard heard = hostAnswers::hearHello(receiver(), deadline); heard != Heard::Answered)
        return failed(heard, HostFault::Step::Start, hostLimits::start, deadline);
    return std::nullopt;
}

std::optional<HostFault> HostedKey::open()
{
    if (m_abandoned)
        return HostFault{HostFault::Kind::Ended,
                         HostFault::Step::Start,
                         m_driver.path,
                         message(MessageId::HostStoppedWithWindow),
                         {}};
    if (m_lasting)
        return m_lasting;
    if (m_process)
        return std::nullopt;
    if (std::optional<HostFault> fault = startHost())
        return fault;

    const auto deadline = HostProcess::Clock::now() + hostLimits::open;
    hostProtocol::Opened opened;
    Heard heard =
        send(hostProtocol::encodeOpen({m_driver.device, m_driver.inode, pathText(m_driver.path)}),
             deadline);
    if (heard == Heard::Answered)
        heard = hostAnswers::hearOpened(receiver(), deadline, opened);
    if (heard != Heard::Answered)
        return failed(heard, HostFault::Step::Open, hostLimits::open, deadline);
    if (opened.fault == hostProtocol::OpenFault::None)
        return std::nullopt;
    if (opened.fault == hostProtocol::OpenFault::NotTheCheckedFile)
        return fail(HostFault::Kind::Replaced, HostFault::Step::Open, {});
    HostFault fault{HostFault::Kind::Unusable, HostFault::Step::Open, m_driver.path,
                    quoteHostText(opened.reason)};
    fault.loadFault = static_cast<DriverFault>(opened.fault);
    return fail(std::move(fault));
}

HostedKey::Reads HostedKey::readAll(std::span<const hostProtocol::KeyRead> reads)
{
    Reads result;
    result.delivered.resize(reads.size());
    if (reads.empty())
        return result;
    if ((result.fault = open()))
        return result;

    const auto start = HostProcess::Clock::now();
    const hostProtocol::ReadRequest request{++m_serial, {reads.begin(), reads.end()}};
    hostAnswers::ReadsHeard heard{{}, Heard::Answered, start + hostLimits::read};
    heard.heard = send(hostProtocol::encodeRead(request), heard.deadline);
    if (heard.heard == Heard::Answered)
        heard = hostAnswers::hearReads(receiver(), request, start);

    // The reads answered stand, however the command ended.
    for (std::size_t i = 0; i < heard.answers.size(); ++i) {
        hostProtocol::ReadDone& done = heard.answers[i];
        if (done.overrun != 0) {
            result.fault =
                fail(HostFault::Kind::Overrun, HostFault::Step::Read,
                     overrunPlace(done.overrun, reads[i].prefill.size(), reads[i].address));
            return result;
        }
        if (done.result == 0)
            result.delivered[i] = std::move(done.buffer);
    }
    if (heard.heard != Heard::Answered)
        result.fault = failed(heard.heard, HostFault::Step::Read, hostLimits::read, heard.deadline);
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
    const std::string request = hostProtocol::frame(hostProtocol::Message::Close);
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
