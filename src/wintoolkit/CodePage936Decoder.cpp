#include "CodePage936Decoder.h"

#include <climits>
#include <stdexcept>
#include <system_error>
#include <windows.h>

namespace {

constexpr UINT codePage936 = 936;

// Appends the text of a run of bytes that holds no NUL.
void appendDecoded(std::string_view run, std::u16string& text)
{
    if (run.empty())
        return;
    if (run.size() > INT_MAX)
        throw std::length_error("byte text too long to decode");
    const int size = static_cast<int>(run.size());
    const int length = MultiByteToWideChar(codePage936, 0, run.data(), size, nullptr, 0);
    if (length <= 0)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "MultiByteToWideChar");
    const std::size_t start = text.size();
    text.resize(start + static_cast<std::size_t>(length));
    // char16_t and wchar_t are both UTF-16 code units on Windows.
    MultiByteToWideChar(codePage936, 0, run.data(), size, reinterpret_cast<wchar_t*>(&text[start]),
                        length);
}

} // namespace

std::u16string CodePage936Decoder::decode(std::string_view bytes) const
{
    // Each run between NULs is decoded on its own, so that no lead byte can take a NUL as its
    // trail byte and swallow it.
    std::u16string text;
    text.reserve(bytes.size());
    for (;;) {
        const std::size_t nul = bytes.find('\0');
        appendDecoded(bytes.substr(0, nul), text);
        if (nul == std::string_view::npos)
            return text;
        text += u'\0';
        bytes.remove_prefix(nul + 1);
    }
}
