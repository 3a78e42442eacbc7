/*
 * Turns arbitrary bytes into valid UTF-8 and then into wxString. Sanitize walks the input one
 * sequence at a time. SequenceLength accepts only well-formed sequences. A bad lead byte, a
 * truncated sequence or a wrong continuation costs exactly one byte, which is replaced by U+FFFD,
 * and the scan resumes at the very next byte. Decode converts only sanitized text, so FromUTF8 is
 * never handed invalid input.
 */
#include "core/base/Utf8Text.h"

#include <cstring>

namespace
{
bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence starting at data[0], or 0 when the
// bytes there are not one (RFC 3629, table 3-7 of the Unicode standard).
size_t SequenceLength(const unsigned char* data, size_t size)
{
    const unsigned char lead = data[0];
    // 0x00 is excluded on purpose, so a NUL byte becomes a replacement character instead of ending
    // a C string later.
    if (lead >= 0x01 && lead <= 0x7F)
        return 1;
    size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    // C0 and C1 are not accepted as lead bytes, since any two-byte sequence they start is
    // overlong.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0; // overlong
        else if (lead == 0xED)
            secondHigh = 0x9F; // surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90; // overlong
        else if (lead == 0xF4)
            secondHigh = 0x8F; // above U+10FFFF
    }
    // For E0 80 80, the second byte 0x80 is below 0xA0, so this returns 0. Each of the three bytes
    // then becomes its own U+FFFD.
    if (length == 0 || size < length || data[1] < secondLow || data[1] > secondHigh)
        return 0;
    for (size_t i = 2; i < length; ++i)
    {
        if (!IsContinuation(data[i]))
            return 0;
    }
    return length;
}
} // namespace

std::string Utf8Text::Sanitize(const char* data, size_t size)
{
    std::string out;
    out.reserve(size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    while (i < size)
    {
        const size_t length = SequenceLength(bytes + i, size - i);
        if (length == 0)
        {
            out += Replacement;
            // Only one byte is skipped, so a valid sequence that follows a stray byte is still
            // kept.
            ++i;
            continue;
        }
        out.append(data + i, length);
        i += length;
    }
    return out;
}

wxString Utf8Text::Decode(const char* data, size_t size)
{
    const std::string valid = Sanitize(data, size);
    return wxString::FromUTF8(valid.data(), valid.size());
}

wxString Utf8Text::Decode(const char* text)
{
    return text ? Decode(text, std::strlen(text)) : wxString();
}
