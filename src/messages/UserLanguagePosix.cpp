/*
 * Picks the language from the process environment on the first call and keeps that answer; an
 * unset variable is passed on as nullopt, an empty one as an empty string.
 */
#include "Language.h"

#include <cstdlib>

Language userLanguage()
{
    static const Language language = languageFromEnvironment([](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    });
    return language;
}
