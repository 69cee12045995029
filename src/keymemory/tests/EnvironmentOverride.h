#pragma once

#include "KeySource.h"

#include <cstdlib>
#include <optional>
#include <string>
#ifdef _WIN32
#include "Utf8Win32.h"
#endif

// Sets or clears an environment variable for one scope and puts the previous value back. Values
// are UTF-8. On Windows the C runtime's copies of the environment, which a driver's getenv
// reads, and the system's own are all changed.
class EnvironmentOverride
{
public:
    EnvironmentOverride(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        previous_ = processEnvironment(name);
        apply(value);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;
    ~EnvironmentOverride() { apply(previous_); }

private:
    void apply(const std::optional<std::string>& value)
    {
#ifdef _WIN32
        // An empty value removes the variable.
        ::_wputenv_s(fromUtf8(name_).c_str(), fromUtf8(value.value_or("")).c_str());
#else
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
#endif
    }

    const char* name_;
    std::optional<std::string> previous_;
};
