/*
 * Queues jobs to one worker thread that makes the slow driver calls, and passes each outcome
 * through m_toWindow to opened() or readDone(), which clear m_pending. The pending job and the two
 * flags are touched on the window's thread alone and need no lock; m_lock guards just the queue.
 */
#include "HostedKeyWorker.h"

#include "HostFault.h"
#include "HostedKey.h"
#include "RecordReads.h"

#include <utility>

HostedKeyWorker::HostedKeyWorker(HostedKey& key, ToWindow toWindow,
                                 std::function<void(const Delivered&)> showReads,
                                 std::function<void(const std::string&)> report)
    : m_key(key), m_toWindow(std::move(toWindow)), m_showReads(std::move(showReads)),
      m_report(std::move(report)), m_thread([this] { work(); })
{
}

HostedKeyWorker::~HostedKeyWorker()
{
    // A pending job is a driver that is slow or hangs: the window is closing and waits for
    // neither it nor its close.
    if (busy())
        m_key.abandon();
    // The queue keeps this order, so the driver is closed before the loop leaves; without Stop the
    // join would not return.
    post(Job::Close);
    post(Job::Stop);
    m_thread.join();
}

void HostedKeyWorker::post(Job job)
{
    {
        const std::lock_guard lock(m_lock);
        m_jobs.push_back(job);
    }
    m_wake.notify_one();
}

void HostedKeyWorker::open()
{
    if (busy())
        return;
    m_pending = Job::Open;
    post(Job::Open);
}

void HostedKeyWorker::read()
{
    // busy() is true in this case as well, so the wish is noted and the call still returns below.
    if (m_pending == Job::Open)
        m_readWanted = true;
    if (busy())
        return;
    m_pending = Job::Read;
    post(Job::Read);
}

void HostedKeyWorker::work()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_lock);
            m_wake.wait(lock, [this] { return !m_jobs.empty(); });
            job = m_jobs.front();
            m_jobs.pop_front();
        }
        // The lock is released by now, so post() on the window's thread does not wait for a
        // driver.
        switch (job) {
        case Job::Open: {
            std::optional<HostFault> fault = m_key.open();
            m_toWindow([this, fault] { opened(fault); });
            break;
        }
        case Job::Read: {
            HostedKey::Reads reads = m_key.readAll(recordReadRequests());
            m_toWindow([this, reads] { readDone(reads.delivered, reads.fault); });
            break;
        }
        case Job::Close:
            m_key.close();
            break;
        case Job::Stop:
        case Job::None:
            return;
        }
    }
}

void HostedKeyWorker::opened(const std::optional<HostFault>& fault)
{
    // Cleared before the read() below, which would otherwise find the worker busy and only note
    // the wish again.
    m_pending = Job::None;
    if (fault) {
        reportOnce(*fault);
        // The read asked for during the open reads as with no key; the next one tries again.
        if (std::exchange(m_readWanted, false))
            m_showReads(Delivered(recordReadRequests().size()));
        return;
    }
    if (std::exchange(m_readWanted, false))
        read();
}

void HostedKeyWorker::readDone(const Delivered& delivered, const std::optional<HostFault>& fault)
{
    m_pending = Job::None;
    m_showReads(delivered);
    if (fault)
        reportOnce(*fault);
}

void HostedKeyWorker::reportOnce(const HostFault& fault)
{
    // A passing fault stops at the first operand: it is reported each time and leaves the flag as
    // it is.
    if (fault.lasting() && std::exchange(m_lastingShown, true))
        return;
    m_report(describe(fault));
}
