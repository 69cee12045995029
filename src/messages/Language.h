#pragma once

#include <functional>
#include <optional>
#include <string>

// The languages the program speaks: Simplified Chinese for a user of any Chinese variant,
// English for everyone else.
enum class Language
{
    English,
    Chinese,
};

// The value of an environment variable, or nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The user's language as POSIX systems set it, in the order Qt's QLocale::uiLanguages() reads
// it: the first entry of LANGUAGE (a colon-separated list of preferences), else LC_ALL, else
// LC_MESSAGES, else LANG. An empty variable counts as unset.
Language languageFromEnvironment(const EnvironmentLookup& environment);

// The language of the user running the program: on Windows the user's UI language, elsewhere
// languageFromEnvironment() over the process's environment. Read once.
Language userLanguage();
