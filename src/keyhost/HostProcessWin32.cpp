#include "HostEnding.h"
#include "HostProcess.h"
#include "InstalledFile.h"
#include "Message.h"
#include "SystemErrorWin32.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <windows.h>

namespace {

// Closes a handle when it goes.
class Owned
{
public:
    Owned() = default;
    explicit Owned(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Owned(Owned&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept
    {
        std::swap(m_handle, other.m_handle);
        return *this;
    }
    ~Owned()
    {
        if (m_handle != nullptr)
            CloseHandle(m_handle);
    }

    HANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    HANDLE m_handle = nullptr;
};

// `argument` quoted so that the C runtime's parsing of the command line gives it back as it is:
// backslashes count only before a quote.
void appendQuoted(std::wstring& line, const std::wstring& argument)
{
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// Milliseconds from now to `deadline` for a wait, never negative and never INFINITE.
DWORD millisecondsUntil(HostProcess::Clock::time_point deadline)
{
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - HostProcess::Clock::now());
    return static_cast<DWORD>(std::clamp<long long>(left.count(), 0, INFINITE - 1));
}

} // namespace

struct HostProcess::Handle
{
    Owned job; // kills the host, and anything its driver started, when it is closed or ended
    Owned process;
    Owned channel;      // the window's end of a duplex pipe, opened for overlapped transfers
    Owned killed;       // an event that kill() sets, from any thread
    Owned transferDone; // the event of the transfer under way, one at a time
    std::atomic<bool> wasKilled = false;
};

namespace {

// Moves all of `bytes` through the channel by overlapped calls of `call` (ReadFile or
// WriteFile), each waited for until it is done, the deadline passes, kill() is called or the
// host ends; a call that does not finish is cancelled before its buffer goes, and what it moved
// before that counts. A call that moves nothing met the host's end. The host's end is seen on
// its process handle, not on the pipe, which a process the driver started may hold open.
template <class Byte, class Call>
HostProcess::Transfer transferAll(HostProcess::Handle& handle, std::span<Byte>& bytes,
                                  HostProcess::Clock::time_point deadline, Call call)
{
    using Transfer = HostProcess::Transfer;
    while (!bytes.empty()) {
        if (handle.wasKilled)
            return Transfer::Ended;
        OVERLAPPED overlapped{};
        overlapped.hEvent = handle.transferDone.get(); // reset by the call as it begins
        DWORD moved = 0;
        const BOOL started = call(handle.channel.get(), bytes.data(),
                                  static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20)),
                                  &moved, &overlapped);
        if (!started && GetLastError() != ERROR_IO_PENDING)
            return Transfer::Ended;
        Transfer result = Transfer::Done;
        if (!started) {
            // A transfer that is done wins over the host's end that follows it.
            const HANDLE events[] = {overlapped.hEvent, handle.killed.get(), handle.process.get()};
            const DWORD woken =
                WaitForMultipleObjects(3, events, FALSE, millisecondsUntil(deadline));
            if (woken != WAIT_OBJECT_0) {
                CancelIoEx(handle.channel.get(), &overlapped);
                result = woken == WAIT_TIMEOUT ? Transfer::TimedOut : Transfer::Ended;
            }
        }
        if (!GetOverlappedResult(handle.channel.get(), &overlapped, &moved, TRUE))
            return result == Transfer::Done ? Transfer::Ended : result;
        bytes = bytes.subspan(moved);
        if (result != Transfer::Done)
            return result;
        if (moved == 0)
            return Transfer::Ended;
    }
    return Transfer::Done;
}

} // namespace

std::filesystem::path HostProcess::installedPath()
{
    return installedFile(L"tesmarin-keyhost.exe");
}

std::unique_ptr<HostProcess> HostProcess::start(const std::filesystem::path& program,
                                                std::string& reason)
{
    auto handle = std::make_unique<Handle>();
    const auto fail = [&reason](DWORD error) {
        reason = systemErrorText(error);
        return nullptr;
    };
    // A named pipe, as anonymous pipes cannot wait with a deadline: its name is this
    // process's and this object's own, and it takes one client from this machine only.
    static std::atomic<unsigned> serial = 0;
    const std::wstring name = L"\\\\.\\pipe\\tesmarin-keyhost-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(serial++) + L"-" + std::to_wstring(GetTickCount64());
    handle->channel = Owned(CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 65536,
        65536, 0, nullptr));
    if (!handle->channel)
        return fail(GetLastError());
    // The host's end, which it inherits as its standard input and output: the only handle it
    // inherits.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const Owned hostEnd(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &inheritable,
                                    OPEN_EXISTING, 0, nullptr));
    if (!hostEnd)
        return fail(GetLastError());
    handle->killed = Owned(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    handle->transferDone = Owned(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!handle->killed || !handle->transferDone)
        return fail(GetLastError());

    // A job that kills its processes when its last handle closes: the window holds the only
    // one, so however the window ends, even killed, the host ends with it.
    handle->job = Owned(CreateJobObjectW(nullptr, nullptr));
    if (!handle->job)
        return fail(GetLastError());
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(handle->job.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits))
        return fail(GetLastError());

    HANDLE inherited[] = {hostEnd.get()};
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<std::byte> attributeSpace(size);
    const auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeSpace.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size))
        return fail(GetLastError());
    const bool listed = UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                  inherited, sizeof inherited, nullptr, nullptr);
    const DWORD listError = GetLastError();
    if (!listed) {
        DeleteProcThreadAttributeList(attributes);
        return fail(listError);
    }

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = hostEnd.get();
    startup.StartupInfo.hStdOutput = hostEnd.get();
    // The window's own, if it has one; a window without a console passes none.
    startup.StartupInfo.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.lpAttributeList = attributes;

    std::wstring commandLine;
    appendQuoted(commandLine, program.native());
    PROCESS_INFORMATION started{};
    // Suspended until it is in the job, so that nothing of it runs outside.
    const BOOL created =
        CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_SUSPENDED | CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                       nullptr, &startup.StartupInfo, &started);
    const DWORD createError = GetLastError();
    DeleteProcThreadAttributeList(attributes);
    if (!created)
        return fail(createError);
    handle->process = Owned(started.hProcess);
    const Owned thread(started.hThread);
    if (!AssignProcessToJobObject(handle->job.get(), started.hProcess)) {
        const DWORD error = GetLastError();
        TerminateProcess(started.hProcess, 1);
        return fail(error);
    }
    ResumeThread(thread.get());
    return std::unique_ptr<HostProcess>(new HostProcess(std::move(handle)));
}

HostProcess::HostProcess(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}

HostProcess::~HostProcess()
{
    TerminateJobObject(m_handle->job.get(), 1);
    WaitForSingleObject(m_handle->process.get(), INFINITE);
}

HostProcess::Transfer HostProcess::send(std::span<const std::byte> bytes,
                                        Clock::time_point deadline)
{
    return transferAll(*m_handle, bytes, deadline, WriteFile);
}

HostProcess::Transfer HostProcess::receive(std::span<std::byte>& bytes, Clock::time_point deadline)
{
    return transferAll(*m_handle, bytes, deadline, ReadFile);
}

void HostProcess::kill() noexcept
{
    m_handle->wasKilled = true;
    // The host and every process it started, which its job holds.
    TerminateJobObject(m_handle->job.get(), 1);
    SetEvent(m_handle->killed.get());
}

std::optional<std::string> HostProcess::waitForEnd(Clock::time_point deadline)
{
    if (WaitForSingleObject(m_handle->process.get(), millisecondsUntil(deadline)) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(m_handle->process.get(), &code))
        return message(MessageId::HostEndedUnseen);
    return describeExitCode(code, userLanguage());
}
