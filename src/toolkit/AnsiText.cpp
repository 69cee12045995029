#include "AnsiText.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace {

// One converter per thread, opened on first use: opening one costs far more than a field.
class Gb18030Decoder
{
public:
    Gb18030Decoder() : m_cd(iconv_open("UTF-16LE", "GB18030")) {}
    ~Gb18030Decoder()
    {
        if (m_cd != invalidDescriptor())
            iconv_close(m_cd);
    }
    Gb18030Decoder(const Gb18030Decoder&) = delete;
    Gb18030Decoder& operator=(const Gb18030Decoder&) = delete;

    QString decode(QByteArrayView bytes)
    {
        if (m_cd == invalidDescriptor())
            return QString::fromLatin1(bytes);

        // A GB18030 sequence is at least one byte per UTF-16 unit, so this never overflows.
        std::vector<char16_t> out(bytes.size() + 1);
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size();
        char* outPtr = reinterpret_cast<char*>(out.data());
        size_t outLeft = out.size() * sizeof(char16_t);

        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
                break;
            if (errno != EILSEQ && errno != EINVAL)
                break;
            // Replace the offending byte and go on with the next one.
            const char16_t replacement = u'\uFFFD';
            std::memcpy(outPtr, &replacement, sizeof replacement);
            outPtr += sizeof replacement;
            outLeft -= sizeof replacement;
            ++in;
            --inLeft;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        const auto units = (outPtr - reinterpret_cast<char*>(out.data())) / sizeof(char16_t);
        return QString::fromUtf16(out.data(), static_cast<qsizetype>(units));
    }

private:
    static iconv_t invalidDescriptor() { return reinterpret_cast<iconv_t>(-1); }

    iconv_t m_cd;
};

} // namespace

QString fromAnsi(QByteArrayView bytes)
{
    thread_local Gb18030Decoder decoder;
    return decoder.decode(bytes);
}

QString visibleText(const QString& text)
{
    const auto nul = text.indexOf(QChar::Null);
    return nul < 0 ? text : text.left(nul);
}
