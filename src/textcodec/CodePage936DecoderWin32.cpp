#include "CodePage936Decoder.h"

#include "Message.h"

#include <climits>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace {

constexpr UINT codePage936 = 936;

} // namespace

std::u16string CodePage936Decoder::decode(std::string_view bytes) const
{
    // With the length given, the system decodes NUL bytes like any other byte instead of
    // stopping at the first one.
    if (bytes.empty())
        return {};
    if (bytes.size() > INT_MAX)
        throw std::length_error(message(MessageId::KeyTextTooLong));
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(codePage936, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        throw std::runtime_error(
            message(MessageId::KeyTextNotDecoded, {std::to_string(GetLastError())}));
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    // char16_t and wchar_t are both UTF-16 code units on Windows.
    MultiByteToWideChar(codePage936, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()),
                        length);
    return text;
}
