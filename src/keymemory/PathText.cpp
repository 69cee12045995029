#include "PathText.h"

#include "EscapedText.h"

std::string pathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path pathFromText(std::string_view utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string shownPath(const std::filesystem::path& path)
{
    return escapedText(pathText(path));
}
