#include "Language.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// The language part of a locale name such as "zh_CN.UTF-8@stroke" or "zh-Hans".
std::string languageCode(std::string_view locale)
{
    std::string code(locale.substr(0, locale.find_first_of("_-.@")));
    std::ranges::transform(code, code.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
}

std::optional<std::string> firstPreference(const EnvironmentLookup& environment)
{
    if (const std::optional<std::string> languages = environment("LANGUAGE")) {
        std::string_view rest = *languages;
        while (!rest.empty()) {
            const std::string_view entry = rest.substr(0, rest.find(':'));
            if (!entry.empty())
                return std::string(entry);
            rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::optional<std::string> value = environment(name); value && !value->empty())
            return value;
    }
    return std::nullopt;
}

} // namespace

Language languageFromEnvironment(const EnvironmentLookup& environment)
{
    const std::optional<std::string> locale = firstPreference(environment);
    return locale && languageCode(*locale) == "zh" ? Language::Chinese : Language::English;
}
