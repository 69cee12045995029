#include "KeySource.h"
#include "Utf8Win32.h"

std::optional<std::string> processEnvironment(const char* name)
{
    // The environment block itself, in UTF-16: the C runtime's copy holds the variables in the
    // ANSI code page and loses what it cannot show.
    const std::wstring wideName = fromUtf8(name);
    std::wstring value;
    DWORD length = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (length == 0)
        return std::nullopt;
    while (length > value.size()) {
        value.resize(length);
        length = GetEnvironmentVariableW(wideName.c_str(), value.data(), length);
    }
    value.resize(length);
    return toUtf8(value);
}
