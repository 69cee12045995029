#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class HostedKey;
struct HostFault;

// Runs a hosted key's open and read commands on a thread of its own, so that a window keeps
// painting and answering while a driver takes its time, and hands each outcome back on the
// window's thread. At most one read command is pending: a read asked for while one runs is
// dropped, and one asked for while the driver opens runs once the open is done.
//
// The thread lives as long as this object: the host it starts is tied to it. Every member is
// called on the window's thread.
class HostedKeyWorker
{
public:
    using Delivered = std::vector<std::optional<std::string>>;
    // Runs a call later on the window's thread; calls still waiting when the window goes are
    // dropped with it.
    using ToWindow = std::function<void(std::function<void()>)>;

    // `showReads` receives each read command's outcome; `report` each fault's message, once.
    HostedKeyWorker(HostedKey& key, ToWindow toWindow,
                    std::function<void(const Delivered&)> showReads,
                    std::function<void(const std::string&)> report);
    // Closes the driver when idle; a driver still busy is ended at once.
    ~HostedKeyWorker();

    // Opens the driver in the background.
    void open();
    // Starts a read command, unless one is pending.
    void read();
    bool busy() const { return m_pending != Job::None; }

private:
    enum class Job
    {
        None,
        Open,
        Read,
        Close,
        Stop,
    };

    void post(Job job);
    void work();
    void opened(const std::optional<HostFault>& fault);
    void readDone(const Delivered& delivered, const std::optional<HostFault>& fault);
    void reportOnce(const HostFault& fault);

    HostedKey& m_key;
    ToWindow m_toWindow;
    std::function<void(const Delivered&)> m_showReads;
    std::function<void(const std::string&)> m_report;
    Job m_pending = Job::None;   // on the window's thread: the job that runs now
    bool m_readWanted = false;   // a read asked for during the open
    bool m_lastingShown = false; // a fault that lasts is told once, not at every read

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::thread m_thread; // last: it starts once everything above is ready
};
