#pragma once

#include <string>
#include <windows.h>

// Sets a variable for the programs the test starts, and clears it afterwards.
class ChildVariable
{
public:
    ChildVariable(const wchar_t* name, const std::wstring& value) : m_name(name)
    {
        SetEnvironmentVariableW(name, value.c_str());
    }
    ChildVariable(const ChildVariable&) = delete;
    ChildVariable& operator=(const ChildVariable&) = delete;
    ~ChildVariable() { SetEnvironmentVariableW(m_name, nullptr); }

private:
    const wchar_t* m_name;
};
