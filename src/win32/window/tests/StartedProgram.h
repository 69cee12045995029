#pragma once

#include "RunningUpgrader.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <windows.h>

// The program started with `arguments` after its name, and the environment of the test.
class StartedProgram
{
public:
    explicit StartedProgram(const std::wstring& arguments)
    {
        const std::wstring program = programPath(L"TESMARIN_UPGRADER");
        std::wstring commandLine = L"\"" + program + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &m_process))
            throw std::runtime_error("cannot start the program under test (error " +
                                     std::to_string(GetLastError()) + ")");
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
