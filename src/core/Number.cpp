/*
 * Converts between doubles, 32-bit integers and text, with fixed results where plain C++ would be
 * undefined or depend on the locale. The rounding functions that return integers round as doubles
 * first and then narrow through toInt32. The two prefix parsers share skipSpace and ignore
 * whatever follows the number.
 */
#include "core/Number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace core
{
std::int32_t toInt32(double value)
{
    // Casting a double outside the 64-bit range is undefined, so those values leave here. The rest
    // wrap: 3000000000 gives -1294967296.
    if (!std::isfinite(value) || std::fabs(value) >= 9223372036854775808.0)
        return std::numeric_limits<std::int32_t>::min();
    const auto wide = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

std::int32_t floorInt(double value) { return toInt32(std::floor(value)); }
std::int32_t ceilInt(double value) { return toInt32(std::ceil(value)); }
std::int32_t roundInt(double value) { return toInt32(std::floor(value + 0.5)); }
double roundHalfUp(double value) { return std::floor(value + 0.5); }

std::string formatNumber(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero passes here too and prints as "0". From 1e15 up the general form takes over
    // and gives "1e+15".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
    {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
        return std::string(buffer, result.ptr);
    }
    // to_chars with a precision is locale-independent and matches printf's %.15g.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

std::int32_t divInt(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        return 0;
    // The quotient of -2147483648 and -1 is 2147483648, which overflows 32-bit division; in 64
    // bits it fits, and narrowing wraps it.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(a) / b);
}

std::int32_t modInt(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        return 0;
    // The remainder takes the sign of a: -7 by 3 gives -1.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(a) % b);
}

namespace
{
std::size_t skipSpace(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    return i;
}
} // namespace

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::int32_t parseIntPrefix(const std::string& text, bool* ok)
{
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    // "-0x10" gives -16; a bare "0x" has no digits, so it gives 0 with ok false.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
    {
        base = 16;
        i += 2;
    }
    std::uint64_t magnitude = 0;
    bool any = false;
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        const int digit = hexDigitValue(c);
        if (digit < 0 || digit >= base)
            break;
        any = true;
        // Keeping 32 bits at each step makes long input wrap: "4294967297" gives 1.
        magnitude = (magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit)) & 0xFFFFFFFFull;
    }
    if (ok)
        *ok = any;
    const auto low = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? (0u - low) : low);
}

double parseFloatPrefix(const std::string& text)
{
    std::size_t i = skipSpace(text);
    // from_chars accepts a leading minus but not a plus.
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // A value too large for a double also ends here, so "1e999" gives NaN, while "3.5px" gives
    // 3.5.
    if (result.ec != std::errc())
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}
} // namespace core
