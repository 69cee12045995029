#pragma once

#include <csignal>

// The first process of a key host's containment, between the window and the host. It starts the
// host, waits for it to end, ends whatever the host left running, and passes the host's wait
// status on to the window. In a user and PID namespace of its own it is the namespace's PID 1,
// and the kernel ends every process in the namespace when it ends; where namespaces are
// refused it is a child subreaper, which adopts what the host leaves behind and ends that
// itself. The host is never PID 1, which ignores the signals it has no handler for, nor the
// subreaper, which the driver running in it could undo.
//
// It runs in a child of the window, made by clone3 or fork while other threads of the window
// may hold locks that stay held in the copy: it makes only async-signal-safe system calls and
// allocates nothing. Everything it needs is in the plan, made before.
struct HostInitPlan
{
    int program = -1;            // the host program, an O_PATH descriptor
    char* const* argv = nullptr; // the host's arguments and environment
    char* const* envp = nullptr;
    int channel = -1;    // the host's end, which becomes its standard input and output
    int handshake = -1;  // the init's end of a stream socket to the window, see below
    int startError = -1; // the write end of a pipe: errno of a host that cannot start
    int status = -1;     // the write end of a pipe: the host's wait status, once all ended
    bool ownNamespace = false;
};

// The signal that ends a host and everything it started, sent to its init, which also gets it
// when the window's thread that started it ends. In a namespace of its own SIGKILL, after which
// the kernel ends every process in it; a subreaper takes SIGTERM and does it itself.
constexpr int hostEndSignal(bool ownNamespace)
{
    return ownNamespace ? SIGKILL : SIGTERM;
}

// The init's life; never returns. On `handshake` it first writes one byte once it is tied to
// the thread that started it, then reads one byte, the window's word that it may go on (by then
// the namespace's user and group maps are written); a window that is gone gives no word. The
// host is started next, and the init's exit status is 127 when no host could be started.
[[noreturn]] void runHostInit(const HostInitPlan& plan) noexcept;
