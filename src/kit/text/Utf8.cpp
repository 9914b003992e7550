/*
 * Converts between UTF-8 and code points without ever failing: what cannot be represented becomes
 * the replacement character. Decoding resumes one byte after a fault, so valid text behind it is
 * still read. Both directions refuse surrogates and values past U+10FFFF.
 */
#include "kit/text/Utf8.h"

namespace kit
{
namespace
{
constexpr char32_t REPLACEMENT = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}
} // namespace

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        // The smallest value that needs this length. It rejects overlong forms: C0 80 would decode
        // to 0, below 0x80, and gives two replacements instead.
        char32_t lowest = 0;
        if (lead < 0x80)
        {
            out += lead;
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
            length = 2, value = lead & 0x1Fu, lowest = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, value = lead & 0x0Fu, lowest = 0x800;
        else if ((lead & 0xF8) == 0xF0)
            length = 4, value = lead & 0x07u, lowest = 0x10000;
        // Length is still 0 for a stray continuation byte or an impossible lead. The bounds test
        // comes before the loop, so a sequence cut off by the end is not read past it.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
        {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            valid = isContinuation(byte);
            // Each byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            value = value << 6 | (byte & 0x3Fu);
        }
        valid = valid && value >= lowest && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        if (!valid)
        {
            out += REPLACEMENT;
            ++i;
            continue;
        }
        out += value;
        i += length;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view codePoints)
{
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints)
    {
        // Replaced before the length is chosen, so the last branch below only sees values that fit
        // four bytes.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = REPLACEMENT;
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
} // namespace kit
