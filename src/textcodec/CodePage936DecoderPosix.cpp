#include "CodePage936Decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iconv.h>
#include <utility>

namespace {

constexpr char16_t replacement = u'?';

bool isTrailByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// Code page 936 is GBK as Windows maps it. glibc's GB18030 agrees with it on every two-byte
// sequence but these, which Windows maps into the private use area and GB18030 (as revised in
// 2005 and 2022) to characters Unicode has since gained.
struct Mapping
{
    std::uint16_t sequence;
    char16_t character;
};
constexpr Mapping windowsMappings[]{
    {0xA2E3, 0xE76C}, {0xA6D9, 0xE78D}, {0xA6DA, 0xE78E}, {0xA6DB, 0xE78F}, {0xA6DC, 0xE790},
    {0xA6DD, 0xE791}, {0xA6DE, 0xE792}, {0xA6DF, 0xE793}, {0xA6EC, 0xE794}, {0xA6ED, 0xE795},
    {0xA6F3, 0xE796}, {0xA8BC, 0xE7C7}, {0xA8BF, 0xE7C8}, {0xA989, 0xE7E7}, {0xA98A, 0xE7E8},
    {0xA98B, 0xE7E9}, {0xA98C, 0xE7EA}, {0xA98D, 0xE7EB}, {0xA98E, 0xE7EC}, {0xA98F, 0xE7ED},
    {0xA990, 0xE7EE}, {0xA991, 0xE7EF}, {0xA992, 0xE7F0}, {0xA993, 0xE7F1}, {0xA994, 0xE7F2},
    {0xA995, 0xE7F3}, {0xFE50, 0xE815}, {0xFE51, 0xE816}, {0xFE52, 0xE817}, {0xFE53, 0xE818},
    {0xFE54, 0xE819}, {0xFE55, 0xE81A}, {0xFE56, 0xE81B}, {0xFE57, 0xE81C}, {0xFE58, 0xE81D},
    {0xFE59, 0xE81E}, {0xFE5A, 0xE81F}, {0xFE5B, 0xE820}, {0xFE5C, 0xE821}, {0xFE5D, 0xE822},
    {0xFE5E, 0xE823}, {0xFE5F, 0xE824}, {0xFE60, 0xE825}, {0xFE61, 0xE826}, {0xFE62, 0xE827},
    {0xFE63, 0xE828}, {0xFE64, 0xE829}, {0xFE65, 0xE82A}, {0xFE66, 0xE82B}, {0xFE67, 0xE82C},
    {0xFE68, 0xE82D}, {0xFE69, 0xE82E}, {0xFE6A, 0xE82F}, {0xFE6B, 0xE830}, {0xFE6C, 0xE831},
    {0xFE6D, 0xE832}, {0xFE6E, 0xE833}, {0xFE6F, 0xE834}, {0xFE70, 0xE835}, {0xFE71, 0xE836},
    {0xFE72, 0xE837}, {0xFE73, 0xE838}, {0xFE74, 0xE839}, {0xFE75, 0xE83A}, {0xFE76, 0xE83B},
    {0xFE77, 0xE83C}, {0xFE78, 0xE83D}, {0xFE79, 0xE83E}, {0xFE7A, 0xE83F}, {0xFE7B, 0xE840},
    {0xFE7C, 0xE841}, {0xFE7D, 0xE842}, {0xFE7E, 0xE843}, {0xFE80, 0xE844}, {0xFE81, 0xE845},
    {0xFE82, 0xE846}, {0xFE83, 0xE847}, {0xFE84, 0xE848}, {0xFE85, 0xE849}, {0xFE86, 0xE84A},
    {0xFE87, 0xE84B}, {0xFE88, 0xE84C}, {0xFE89, 0xE84D}, {0xFE8A, 0xE84E}, {0xFE8B, 0xE84F},
    {0xFE8C, 0xE850}, {0xFE8D, 0xE851}, {0xFE8E, 0xE852}, {0xFE8F, 0xE853}, {0xFE90, 0xE854},
    {0xFE91, 0xE855}, {0xFE92, 0xE856}, {0xFE93, 0xE857}, {0xFE94, 0xE858}, {0xFE95, 0xE859},
    {0xFE96, 0xE85A}, {0xFE97, 0xE85B}, {0xFE98, 0xE85C}, {0xFE99, 0xE85D}, {0xFE9A, 0xE85E},
    {0xFE9B, 0xE85F}, {0xFE9C, 0xE860}, {0xFE9D, 0xE861}, {0xFE9E, 0xE862}, {0xFE9F, 0xE863},
    {0xFEA0, 0xE864},
};

// One converter per thread, opened on first use: opening one costs far more than a field.
class Gb18030Converter
{
public:
    Gb18030Converter() : m_cd(iconv_open("UTF-16LE", "GB18030")) {}
    ~Gb18030Converter()
    {
        if (m_cd != invalid())
            iconv_close(m_cd);
    }
    Gb18030Converter(const Gb18030Converter&) = delete;
    Gb18030Converter& operator=(const Gb18030Converter&) = delete;

    // The character of a two-byte sequence, or the replacement when there is none.
    char16_t convert(unsigned char lead, unsigned char trail)
    {
        if (m_cd == invalid())
            return replacement;
        std::array<char, 2> in{static_cast<char>(lead), static_cast<char>(trail)};
        char16_t out[2];
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t outLeft = sizeof out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
            outLeft != sizeof out - sizeof out[0])
            return replacement;
        return out[0];
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

    iconv_t m_cd;
};

char16_t decodePair(unsigned char lead, unsigned char trail)
{
    if (!isTrailByte(trail))
        return replacement;
    const std::uint16_t sequence = static_cast<std::uint16_t>(lead << 8 | trail);
    const auto mapping =
        std::lower_bound(std::begin(windowsMappings), std::end(windowsMappings), sequence,
                         [](const Mapping& m, std::uint16_t s) { return m.sequence < s; });
    if (mapping != std::end(windowsMappings) && mapping->sequence == sequence)
        return mapping->character;
    thread_local Gb18030Converter converter;
    return converter.convert(lead, trail);
}

} // namespace

std::u16string CodePage936Decoder::decode(std::string_view bytes) const
{
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text += char16_t(byte);
        } else if (byte == 0x80) {
            text += u'\u20AC';
        } else if (byte == 0xFF) {
            text += u'\uF8F5';
        } else if (i + 1 < bytes.size() && bytes[i + 1] != '\0') {
            // Windows takes the byte after a lead byte as its trail byte whatever it is, and
            // shows a sequence with no character as one replacement character.
            text += decodePair(byte, static_cast<unsigned char>(bytes[++i]));
        } else {
            text += replacement;
        }
    }
    return text;
}
