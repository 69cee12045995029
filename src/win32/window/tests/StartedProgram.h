/*
 * Holds a process started from a command line, for tests that watch it answer and end without
 * driving its main window. Destruction ends the process if it still runs.
 */
#pragma once

#include "RunningUpgrader.h"

#include <optional>
#include <windows.h>

// The program started with `arguments` after its name, and the environment of the test.
class StartedProgram
{
public:
    explicit StartedProgram(const std::wstring& arguments)
        : m_process(startProgram(programPath(L"TESMARIN_UPGRADER"), arguments))
    {
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    ~StartedProgram()
    {
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_process.hProcess, 1);
            WaitForSingleObject(m_process.hProcess, 10000);
        }
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }

    DWORD processId() const { return m_process.dwProcessId; }

    // Waits up to 30 seconds; a process still running then gives no value, so a test's comparison
    // with a code fails instead of throwing.
    std::optional<DWORD> exitCode() const
    {
        if (WaitForSingleObject(m_process.hProcess, 30000) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_process{};
};
