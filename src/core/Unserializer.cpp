/*
 * Turns tagged text into Dynamic values by recursive descent: readValue takes one tag character
 * and the helper for that tag consumes the rest, all moving the shared cursor _pos forward.
 * Strings read after a "y" are kept in order, so that a later "R" can name one by its index. The
 * totals of values, null runs and string bytes belong to the reader, so successive unserialize
 * calls draw on the same budgets and string table. Errors found here leave through fail, which
 * adds the cursor's position.
 */
#include "core/Unserializer.h"

#include "core/Error.h"
#include "core/Number.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace core
{
namespace
{
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Wider than a number needs: readFloat passes over the whole run of these characters, while
// parseDecimal uses only its leading number. "1.5/2" gives 1.5 and the cursor ends after the 2.
bool isFloatChar(char c)
{
    return isDigit(c) || c == '+' || c == ',' || c == '-' || c == '.' || c == '/' || c == 'e' || c == 'E';
}

std::string unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // A '%' without two hex digits after it stays as it is. "%41+b" becomes "A b".
        if (c == '%' && i + 2 < text.size())
        {
            const int high = hexDigitValue(text[i + 1]);
            const int low = hexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0)
            {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(c == '+' ? ' ' : c);
    }
    return out;
}

// Number text is always read in the C locale, whatever the process has set.
double parseDecimal(const std::string& text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (text.empty())
        return std::numeric_limits<double>::quiet_NaN();
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale);
    // Nothing was converted, as with a lone "-": the result is NaN, not an error.
    if (end == text.c_str())
        return std::numeric_limits<double>::quiet_NaN();
    return value;
}
} // namespace

Dynamic Unserializer::run(std::string_view text)
{
    Unserializer reader(text);
    return reader.unserialize();
}

Dynamic Unserializer::unserialize()
{
    return readValue(0);
}

void Unserializer::fail(const std::string& what) const
{
    throw Error(what + " at position " + std::to_string(_pos));
}

void Unserializer::countValues(std::uint64_t count)
{
    // Compares with what is left of the budget instead of adding first, so a huge count cannot
    // wrap the sum.
    if (count > MAX_VALUES - _values)
        fail("Too many values");
    _values += static_cast<std::size_t>(count);
}

void Unserializer::countStringBytes(std::size_t count)
{
    if (count > MAX_STRING_BYTES - _stringBytes)
        fail("Strings longer than " + std::to_string(MAX_STRING_BYTES >> 20) + " MiB in all");
    _stringBytes += count;
}

Dynamic Unserializer::readValue(int depth)
{
    if (atEnd())
        fail("Unexpected end of text");
    // The outermost value has depth 0, so a value inside 256 nested containers still reads and one
    // inside 257 fails.
    if (depth > MAX_DEPTH)
        fail("Nesting deeper than " + std::to_string(MAX_DEPTH));
    countValues(1);
    const char tag = _text[_pos++];
    switch (tag)
    {
    case 'n':
        return Dynamic();
    case 'z':
        return Dynamic(0);
    case 't':
        return Dynamic(true);
    case 'f':
        return Dynamic(false);
    case 'k':
        return Dynamic(std::numeric_limits<double>::quiet_NaN());
    case 'p':
        return Dynamic(std::numeric_limits<double>::infinity());
    case 'm':
        return Dynamic(-std::numeric_limits<double>::infinity());
    case 'i':
        return Dynamic(static_cast<int>(readInt()));
    case 'd':
        return Dynamic(readFloat());
    case 'y':
        return Dynamic(readString());
    case 'R':
        return Dynamic(readReference());
    case 'o':
    case 'b':
    {
        // A string-keyed map has no kind of its own here; it reads as a record with the same fields.
        const char end = tag == 'o' ? 'g' : 'h';
        Dynamic record = Dynamic::object();
        for (;;)
        {
            if (atEnd())
                fail("Unexpected end of text");
            if (_text[_pos] == end)
            {
                ++_pos;
                return record;
            }
            // Read in a statement of its own: C++ does not fix the order in which arguments are
            // evaluated, and the key stands before its value in the text.
            std::string key = readKey();
            record.set(key, readValue(depth + 1));
        }
    }
    case 'a':
    {
        Dynamic array = Dynamic::array();
        for (;;)
        {
            if (atEnd())
                fail("Unexpected end of text");
            const char c = _text[_pos];
            if (c == 'h')
            {
                ++_pos;
                return array;
            }
            if (c == 'u')
            {
                ++_pos;
                // "u3" appends three nulls. Both budgets are checked before the resize, so a short
                // text cannot ask for a huge array.
                const std::uint64_t run = readCount(MAX_VALUES, "null run");
                if (run > MAX_RUN_NULLS - _runNulls)
                    fail("Null runs of more than " + std::to_string(MAX_RUN_NULLS) + " in all");
                countValues(run);
                _runNulls += static_cast<std::size_t>(run);
                auto& elements = array.mutableElements();
                elements.resize(elements.size() + static_cast<std::size_t>(run));
                continue;
            }
            array.push(readValue(depth + 1));
        }
    }
    default:
        // Steps back so that the reported position is that of the bad tag itself.
        --_pos;
    {
        // Shown as a byte value when it would not print: the message goes to a terminal or a log.
        const auto byte = static_cast<unsigned char>(tag);
        static const char HEX[] = "0123456789ABCDEF";
        const std::string shown = byte >= 0x20 && byte < 0x7F ? std::string(1, tag)
                                                               : std::string("\\x") + HEX[byte >> 4] + HEX[byte & 0x0F];
        fail("Invalid char '" + shown + "'");
    }
    }
}

std::string Unserializer::readKey()
{
    if (atEnd())
        fail("Unexpected end of text");
    const char tag = _text[_pos];
    if (tag != 'y' && tag != 'R')
        fail("Invalid object key");
    ++_pos;
    // Keys draw on the value budget too, so a record of n fields costs at least 2n + 1.
    countValues(1);
    return tag == 'y' ? readString() : readReference();
}

// Stops at the first character that is not a digit. With no digit at all it returns 0 and leaves
// _pos alone; a caller that needs a number must compare positions.
std::uint64_t Unserializer::readCount(std::uint64_t limit, const char* what)
{
    std::uint64_t value = 0;
    while (!atEnd() && isDigit(_text[_pos]))
    {
        value = value * 10 + static_cast<std::uint64_t>(_text[_pos] - '0');
        if (value > limit)
            fail(std::string("Invalid ") + what);
        ++_pos;
    }
    return value;
}

std::int32_t Unserializer::readInt()
{
    bool negative = false;
    if (!atEnd() && _text[_pos] == '-')
    {
        negative = true;
        ++_pos;
    }
    // The negative side reaches one further: "-2147483648" reads, "2147483648" fails. The
    // magnitude is negated in 64 bits, where that value fits.
    const std::uint64_t limit = negative ? std::uint64_t{2147483648u} : std::uint64_t{2147483647u};
    std::uint64_t magnitude = 0;
    while (!atEnd() && isDigit(_text[_pos]))
    {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(_text[_pos] - '0');
        if (magnitude > limit)
            fail("Integer out of range");
        ++_pos;
    }
    const auto wide = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(wide);
}

double Unserializer::readFloat()
{
    const std::size_t start = _pos;
    while (!atEnd() && isFloatChar(_text[_pos]))
        ++_pos;
    return parseDecimal(std::string(_text.substr(start, _pos - start)));
}

const std::string& Unserializer::readString()
{
    // The length counts the escaped bytes: "5:a%20b" takes five and yields the three characters "a
    // b".
    const std::uint64_t length = readCount(_text.size(), "string length");
    if (atEnd() || _text[_pos] != ':')
        fail("Invalid string length");
    ++_pos;
    if (_text.size() - _pos < length)
        fail("Invalid string length");
    countStringBytes(static_cast<std::size_t>(length));
    _strings.push_back(unescape(_text.substr(_pos, static_cast<std::size_t>(length))));
    _pos += static_cast<std::size_t>(length);
    // Points into _strings, which the next string read may reallocate, so the caller has to use it
    // before reading on.
    return _strings.back();
}

const std::string& Unserializer::readReference()
{
    const std::size_t start = _pos;
    const std::uint64_t index = readCount(_strings.size(), "string reference");
    // Indexes start at 0. An unmoved cursor means the digits are missing, which readCount alone
    // would report as index 0.
    if (start == _pos || index >= _strings.size())
        fail("Invalid string reference");
    countStringBytes(_strings[static_cast<std::size_t>(index)].size());
    return _strings[static_cast<std::size_t>(index)];
}
} // namespace core
