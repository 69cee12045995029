#include "HostChannel.h"

#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// A fault of the host, whatever the driver did, ends it at once with the exception's code,
// which the window reports. Without this, Windows would show its crash dialog and Wine would
// start its debugger, and the host would stay until someone closed it.
LONG WINAPI endWithTheExceptionCode(EXCEPTION_POINTERS* exception)
{
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

HostChannel HostChannel::claim()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(endWithTheExceptionCode);

    // The window's pipe is both the standard input and output. A copy that no child inherits
    // is kept for the channel; the standard handles and the C runtime's descriptors 0 and 1,
    // which a driver reaches, are turned to nothing and to the standard error.
    HANDLE channel = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_INPUT_HANDLE), GetCurrentProcess(),
                         &channel, 0, FALSE, DUPLICATE_SAME_ACCESS))
        ExitProcess(126);
    const int nothing = _open("NUL", _O_RDONLY | _O_BINARY);
    if (nothing < 0 || _dup2(nothing, 0) != 0 || _dup2(2, 1) != 0)
        ExitProcess(126);
    _close(nothing);
    SetStdHandle(STD_INPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(0)));
    SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
    const auto value = reinterpret_cast<long long>(channel);
    return HostChannel(value, value);
}

bool HostChannel::receive(std::span<std::byte> bytes)
{
    while (!bytes.empty()) {
        DWORD got = 0;
        if (!ReadFile(reinterpret_cast<HANDLE>(m_input), bytes.data(),
                      static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20)), &got,
                      nullptr) ||
            got == 0)
            return false;
        bytes = bytes.subspan(got);
    }
    return true;
}

bool HostChannel::send(std::span<const std::byte> bytes)
{
    while (!bytes.empty()) {
        DWORD sent = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(m_output), bytes.data(),
                       static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20)), &sent,
                       nullptr) ||
            sent == 0)
            return false;
        bytes = bytes.subspan(sent);
    }
    return true;
}
