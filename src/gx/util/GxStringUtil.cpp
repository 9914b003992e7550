/*
 * Formats times, money, byte counts, lists and debug text, converts between comma-separated text
 * and numbers, and does small text edits. The typed operations work on plain values and share a
 * few file-local helpers. callByName reaches them by name: it looks the name up in OPERATIONS,
 * whose entry checks the values through Arguments, runs the operation and returns the result as a
 * dynamic value. An unknown name, too many arguments or a value of the wrong kind throws
 * core::Error. An operation needs an entry in that table to be callable by name.
 */
#include "gx/util/GxStringUtil.h"

#include "gx/GxG.h"
#include "gx/math/GxMath.h"
#include "gx/system/frontEnds/DebuggerFrontEnd.h"

#include "kit/Assets.h"
#include "kit/BitmapData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{
// Puts a 0 before values under 10, so 7 becomes 07 and 12 stays as it is. Callers pass whole
// values from 0 up; a negative one would get the 0 in front of its minus sign.
std::string pad(double value)
{
    const std::string text = core::formatNumber(value);
    return value < 10 ? "0" + text : text;
}

// The exact decimal digits of a whole, non-negative double.
std::string wholeDigits(double whole)
{
    // The largest double has 309 digits before the point, so 400 characters hold any finite value.
    // formatMoney has already turned away infinities and NaN.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

// Empty pieces are kept: "1,,3" gives three pieces and an empty text gives one. The pieces are
// views into data and must not outlive it.
std::vector<std::string_view> splitCommas(std::string_view data)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true)
    {
        const auto comma = data.find(',', start);
        if (comma == std::string_view::npos)
        {
            // After a trailing comma start equals the length, which substr accepts, giving a last
            // empty piece.
            pieces.push_back(data.substr(start));
            return pieces;
        }
        pieces.push_back(data.substr(start, comma - start));
        start = comma + 1;
    }
}

// A fixed ASCII set, so the result depends neither on the locale nor on whether char is signed.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Only A to Z change; other bytes, including those of UTF-8 sequences, pass through.
char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

std::string GxStringUtil::formatTicks(std::int32_t start, std::int32_t end)
{
    // In 64 bits, so the span between the extremes of the range cannot overflow.
    const std::int64_t span = std::llabs(static_cast<std::int64_t>(end) - start);
    // The ticks are divided by 1000 and the order of start and end does not matter: 1500 to 0
    // gives 1.5s, as 0 to 1500 does.
    return core::formatNumber(static_cast<double>(span) / 1000) + "s";
}

std::string GxStringUtil::formatTime(double seconds, bool withHundredths)
{
    // A negative time has no clock face; it reads as zero rather than as "0:0-5".
    if (!(seconds >= 0) || !std::isfinite(seconds))
        seconds = 0;
    const double whole = std::trunc(seconds);
    // There is no hours field, so the minutes simply grow: 3725 seconds read 62:05.
    std::string out = core::formatNumber(std::trunc(seconds / 60)) + ":" + pad(std::fmod(whole, 60));
    if (withHundredths)
    {
        out += '.';
        // Cut off rather than rounded, so 59.999 seconds read 0:59.99 and do not spill into a
        // third digit.
        out += pad(std::trunc((seconds - whole) * 100));
    }
    return out;
}

std::string GxStringUtil::formatArray(const core::Dynamic& list)
{
    std::string out;
    // Anything but an array, null included, gives an empty text.
    if (!list.isArray())
        return out;
    const auto& items = list.elements();
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        if (i > 0)
            out += ", ";
        out += items[i].toString();
    }
    return out;
}

std::string GxStringUtil::formatStringMap(const core::Dynamic& map)
{
    std::string out;
    // Only the keys are listed, in the order keys() gives them; the values are left out.
    for (const auto& key : map.keys())
        out += key + ", ";
    // The length test covers a map without keys, where subtracting 2 would wrap around.
    if (out.size() >= 2)
        out.resize(out.size() - 2);
    return out;
}

std::string GxStringUtil::formatMoney(double amount, bool decimals, bool english)
{
    // Infinities and NaN have no digits to group, so they are returned as formatNumber writes
    // them.
    if (!std::isfinite(amount))
        return core::formatNumber(amount);
    const double a = std::fabs(amount);
    const double whole = std::floor(a);
    // Grouped from the digits of the whole double, so amounts beyond 32 bits keep their value.
    const std::string digits = whole <= 0 ? std::string("0") : wholeDigits(whole);
    const char separator = english ? ',' : '.';
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // A separator goes in where the digits still to come, this one included, are a multiple of
        // three. 1234567 gets one at i = 1 (6 left) and at i = 4 (3 left), giving 1,234,567; the
        // test on i keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    if (decimals)
    {
        // Cents are cut off, not rounded: 12.345 gives 1234 - 1200 = 34. In very large amounts the
        // multiplication loses precision, and the clamp keeps the result within two digits.
        double cents = std::floor(a * 100) - whole * 100;
        cents = std::clamp(cents, 0.0, 99.0);
        // The two styles swap their marks: 1234.5 reads 1,234.50 in English and 1.234,50
        // otherwise.
        out += english ? "." : ",";
        out += pad(cents);
    }
    // The sign is taken from the original amount, since the digits were built from its absolute
    // value.
    if (amount < 0)
        out = "-" + out;
    return out;
}

std::string GxStringUtil::formatBytes(double count, std::int32_t precision)
{
    static const char* const UNITS[] = {"Bytes", "kB", "MB", "GB", "TB", "PB"};
    std::size_t unit = 0;
    // The unit limit stops at the last name in the table, so larger counts stay in PB with a
    // number of 1024 or more. 1536 becomes 1.5 with kB; a negative count is never divided and
    // stays in Bytes.
    while (count >= 1024 && unit < 5)
    {
        count /= 1024;
        ++unit;
    }
    return core::formatNumber(GxMath::roundDecimal(count, precision)) + UNITS[unit];
}

std::string GxStringUtil::filterDigits(std::string_view input)
{
    std::string out;
    // Signs and decimal points are dropped too, so "-1.5" becomes "15".
    for (const char c : input)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

std::string GxStringUtil::htmlFormat(std::string_view text, std::int32_t size, std::optional<std::string> color,
                                     bool bold, bool italic, bool underline)
{
    // The colour is given without the leading #, which is added here; a missing one is white.
    std::string prefix = "<font size='" + std::to_string(size) + "' color='#" + color.value_or("FFFFFF") + "'>";
    std::string suffix = "</font>";
    // Each style wraps around what is there, growing the prefix at its front and the suffix at its
    // end, so the tags close in reverse order. With all three, underline is outermost and the font
    // innermost.
    if (bold)
    {
        prefix = "<b>" + prefix;
        suffix += "</b>";
    }
    if (italic)
    {
        prefix = "<i>" + prefix;
        suffix += "</i>";
    }
    if (underline)
    {
        prefix = "<u>" + prefix;
        suffix += "</u>";
    }
    return prefix + std::string(text) + suffix;
}

std::optional<std::string> GxStringUtil::getClassName(const core::ClassInfo* classInfo, bool simple)
{
    // No class and a class without a name both give no text, rather than an empty one.
    if (classInfo == nullptr || classInfo->name().empty())
        return std::nullopt;
    // Built afresh rather than replaced in place, which GCC 12 at -O3 misreads as an overlapping copy.
    const std::string& registered = classInfo->name();
    std::string name;
    for (std::size_t i = 0; i < registered.size(); ++i)
    {
        // At the last character the comparison sees only one character and cannot match. The extra
        // step below skips the second colon, so gx::util::X becomes gx.util.X.
        if (registered.compare(i, 2, "::") == 0)
        {
            name += '.';
            ++i;
        }
        else
            name += registered[i];
    }
    if (simple)
    {
        // The search runs on the dotted form, so both ways of writing a package are cut; a name
        // without a dot stays whole.
        const auto dot = name.find_last_of('.');
        if (dot != std::string::npos)
            name = name.substr(dot + 1);
    }
    return name;
}

std::string GxStringUtil::getDomain(std::string_view url)
{
    // Without a scheme the host starts at the beginning, not two characters in.
    const auto scheme = url.find("://");
    const std::size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
    const auto slash = url.find('/', start);
    std::string_view host = url.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const auto lastDot = host.rfind('.');
    // Keeps the last two labels of the host, so a.b.c becomes b.c and b.c stays. The test for a
    // dot at position 0 keeps lastDot - 1 from wrapping around.
    if (lastDot != std::string_view::npos && lastDot > 0)
    {
        const auto before = host.rfind('.', lastDot - 1);
        if (before != std::string_view::npos)
            host = host.substr(before + 1);
    }
    // A port is still attached to the last label here, so b.c:8080 becomes b.c.
    const auto colon = host.find(':');
    if (colon != std::string_view::npos)
        host = host.substr(0, colon);
    // An empty host, as in a scheme followed by three slashes, reads as local.
    return host.empty() ? std::string("local") : std::string(host);
}

std::optional<std::vector<std::int32_t>> GxStringUtil::toIntArray(std::string_view data)
{
    // Decided before splitting, because splitCommas would turn an empty text into one empty piece
    // and so into a list of one number.
    if (data.empty())
        return std::nullopt;
    std::vector<std::int32_t> out;
    for (const auto piece : splitCommas(data))
        out.push_back(core::parseIntPrefix(std::string(piece)));
    return out;
}

std::optional<std::vector<double>> GxStringUtil::toFloatArray(std::string_view data)
{
    // As in toIntArray, an empty text means no list at all.
    if (data.empty())
        return std::nullopt;
    std::vector<double> out;
    for (const auto piece : splitCommas(data))
        out.push_back(core::parseFloatPrefix(std::string(piece)));
    return out;
}

std::string GxStringUtil::arrayToCSV(const std::vector<std::int32_t>& data, std::int32_t width, bool invert)
{
    std::string out;
    // Also keeps the division below from dividing by zero.
    if (width <= 0)
        return out;
    const std::size_t w = static_cast<std::size_t>(width);
    // Only full rows are written: 7 values with a width of 3 give two rows and the seventh is
    // dropped.
    const std::size_t rows = data.size() / w;
    for (std::size_t row = 0; row < rows; ++row)
    {
        if (row > 0)
            out += '\n';
        for (std::size_t column = 0; column < w; ++column)
        {
            std::int32_t value = data[row * w + column];
            // Swaps 0 and 1 only; a value such as 5 is written as it is even when inverting.
            if (invert && (value == 0 || value == 1))
                value = 1 - value;
            if (column > 0)
                out += ", ";
            out += std::to_string(value);
        }
    }
    return out;
}

std::string GxStringUtil::getDebugString(std::initializer_list<LabelValuePair*> pairs)
{
    return debugString(pairs.begin(), pairs.end());
}

std::string GxStringUtil::imageToCSV(const std::string& assetId, bool invert, std::int32_t scale,
                                     std::vector<std::uint32_t>* colorMap)
{
    // Tested before loading, so an unknown id and an asset that is no image give different
    // messages.
    if (!kit::Assets::exists(assetId))
        throw core::Error("imageToCSV: no asset \"" + assetId + "\"");
    const std::shared_ptr<kit::BitmapData> bitmap = kit::Assets::getBitmapData(assetId);
    if (!bitmap)
        throw core::Error("imageToCSV: \"" + assetId + "\" is not an image");
    return bitmapToCSV(*bitmap, invert, scale, colorMap);
}

std::string GxStringUtil::getDebugString(const std::vector<LabelValuePair*>& pairs)
{
    return debugString(pairs.data(), pairs.data() + pairs.size());
}

// Both getDebugString overloads end here with a pointer range. Pairs x = 1.5 and name = a give (x:
// 1.5 | name: a), and a range without usable pairs gives an empty pair of parentheses. The pairs
// are taken over, so callers must not use them afterwards.
std::string GxStringUtil::debugString(LabelValuePair* const* first, LabelValuePair* const* last)
{
    // The debugger may be absent, and its default precision is used then.
    const std::int32_t precision = GxG::debugger ? GxG::debugger->precision : DebuggerFrontEnd::DEFAULT_PRECISION;
    std::string out = "(";
    bool any = false;
    for (; first != last; ++first)
    {
        LabelValuePair* pair = *first;
        if (pair == nullptr)
            continue;
        any = true;
        out += pair->label.value_or("null");
        out += ": ";
        // Only numbers are rounded to the precision; other kinds are written by their own
        // toString.
        if (pair->value.isNumber())
            out += core::formatNumber(GxMath::roundDecimal(pair->value.asFloat(), precision));
        else
            out += pair->value.toString();
        out += " | ";
        // The pair is given back only after its label and value have been copied into the text.
        pair->put();
    }
    if (any)
    {
        // Drops the last separator, then white space at the ends.
        out.resize(out.size() - 2);
        // The separator has three characters and the resize took two, so at least its leading
        // space is still there to remove.
        while (!out.empty() && isSpace(out.back()))
            out.pop_back();
        std::size_t lead = 0;
        while (lead < out.size() && isSpace(out[lead]))
            ++lead;
        out.erase(0, lead);
    }
    return out + ")";
}

bool GxStringUtil::contains(std::string_view text, std::string_view part)
{
    // An empty part is found at position 0, so the answer is then true for every text.
    return text.find(part) != std::string_view::npos;
}

std::string GxStringUtil::remove(std::string_view text, std::string_view part)
{
    // An empty part would match at start again and again without moving it, and the loop below
    // would not end.
    if (part.empty())
        return std::string(text);
    std::string out;
    std::size_t start = 0;
    // The search goes on behind each match in the original text, so a match formed by joining the
    // remains is left: removing "ab" from "aabb" gives "ab".
    for (auto pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, start))
    {
        out.append(text.substr(start, pos - start));
        start = pos + part.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string GxStringUtil::insert(std::string_view text, std::int32_t position, std::string_view insertion)
{
    // Clamped, so a position outside the text cannot throw or read past its end.
    const std::size_t at = position <= 0 ? 0 : std::min(static_cast<std::size_t>(position), text.size());
    // Position counts the characters before the insertion: 2 puts X into abcd as abXcd, and 0 or
    // less puts it in front.
    std::string out(text.substr(0, at));
    out.append(insertion);
    out.append(text.substr(at));
    return out;
}

std::vector<std::string>& GxStringUtil::sortAlphabetically(std::vector<std::string>& list)
{
    // Stable, so texts that differ only in case keep their relative order: b, A, a becomes A, a,
    // b.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::string& a, const std::string& b)
                     {
                         return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                             [](char x, char y) {
                                                                 // Compared as unsigned, so bytes from 128 up sort
                                                                 // after the ASCII letters even where char is signed.
                                                                 return static_cast<unsigned char>(lowerAscii(x)) <
                                                                        static_cast<unsigned char>(lowerAscii(y));
                                                             });
                     });
    return list;
}

bool GxStringUtil::isNullOrEmpty(const std::optional<std::string>& text)
{
    return !text || text->empty();
}

namespace
{
// The arguments of one call by name, each read by its position as the typed operation takes it.
class Arguments
{
public:
    // The number of names is the largest number of arguments allowed. Fewer are accepted, and the
    // missing ones read as null.
    Arguments(std::string_view operation, const std::vector<core::Dynamic>& values,
              std::initializer_list<const char*> names)
        : _operation(operation), _values(values), _names(names)
    {
        if (values.size() > names.size())
            throw core::Error("GxStringUtil." + std::string(operation) + ": takes at most " +
                              std::to_string(names.size()) + " arguments, given " + std::to_string(values.size()));
    }

    // A missing argument and an explicit null look the same to every reader below, and so get the
    // same fallback.
    [[nodiscard]] const core::Dynamic& at(std::size_t i) const
    {
        // Static, so the returned reference stays valid after the call.
        static const core::Dynamic NONE;
        return i < _values.size() ? _values[i] : NONE;
    }
    [[nodiscard]] double number(std::size_t i, double fallback = 0) const
    {
        const core::Dynamic& value = at(i);
        if (value.isNull())
            return fallback;
        // Only null gets the fallback; a value of another kind throws instead of being converted.
        if (!value.isNumber())
            wrong(i, "a number");
        return value.asFloat();
    }
    [[nodiscard]] std::int32_t int32(std::size_t i, std::int32_t fallback = 0) const
    {
        // Null is tested here so that the integer fallback is returned as it is; otherwise
        // number(i) checks the kind first.
        return at(i).isNull() ? fallback : core::toInt32(number(i));
    }
    [[nodiscard]] bool boolean(std::size_t i, bool fallback = false) const
    {
        const core::Dynamic& value = at(i);
        if (value.isNull())
            return fallback;
        if (!value.isBool())
            wrong(i, "true or false");
        return value.asBool();
    }
    // Keeps null apart from an empty text, which htmlFormat's colour needs; text() below merges
    // the two.
    [[nodiscard]] std::optional<std::string> optionalText(std::size_t i) const
    {
        const core::Dynamic& value = at(i);
        if (value.isNull())
            return std::nullopt;
        if (!value.isString())
            wrong(i, "a text");
        return value.asString();
    }
    [[nodiscard]] std::string text(std::size_t i) const { return optionalText(i).value_or(std::string()); }
    /// An array, or null.
    [[nodiscard]] const core::Dynamic& array(std::size_t i) const
    {
        const core::Dynamic& value = at(i);
        if (!value.isNull() && !value.isArray())
            wrong(i, "an array");
        return value;
    }
    /// The elements of an array of numbers as integers; empty for null.
    [[nodiscard]] std::vector<std::int32_t> integers(std::size_t i) const
    {
        std::vector<std::int32_t> out;
        for (const core::Dynamic& element : array(i).elements())
        {
            // The message names the argument as a whole, not the element that failed.
            if (!element.isNumber())
                wrong(i, "an array of numbers");
            out.push_back(element.asInt());
        }
        return out;
    }
    // Never returns, so the readers go on after the call without an else. The position is shown
    // counting from 1: Position of insert appears as argument 2.
    [[noreturn]] void wrong(std::size_t i, const char* wanted) const
    {
        throw core::Error("GxStringUtil." + std::string(_operation) + ": " + _names[i] + " (argument " +
                          std::to_string(i + 1) + "): expected " + wanted + ", found " +
                          core::Dynamic::kindName(at(i).kind()));
    }

private:
    std::string_view _operation;
    // A reference, so an Arguments object must not outlive the call whose values it reads.
    const std::vector<core::Dynamic>& _values;
    // Copied into a vector because the array behind the constructor's initializer list does not
    // outlive that call.
    std::vector<const char*> _names;
};

// The class of a dynamic value as the class names read it: texts and arrays have one, other values none.
std::optional<std::string> classOfValue(const core::Dynamic& value)
{
    if (value.isString())
        return std::string("String");
    if (value.isArray())
        return std::string("Array");
    return std::nullopt;
}

core::Dynamic orNull(const std::optional<std::string>& text)
{
    return text ? core::Dynamic(*text) : core::Dynamic();
}

template <typename T> core::Dynamic listOf(const std::optional<std::vector<T>>& values)
{
    // A list that is absent becomes null, while one that is present but empty stays an empty
    // array.
    if (!values)
        return {};
    core::Dynamic list = core::Dynamic::array();
    for (const T value : *values)
        list.push(value);
    return list;
}

// imageToCSV and bitmapToCSV by name: the picture by its asset id. The map's entries are written back reduced.
core::Dynamic imageTable(std::string_view operation, const std::vector<core::Dynamic>& values)
{
    // One function serves both names; the operation only changes how the first argument is called
    // in error messages.
    const Arguments a(operation, values,
                      {operation == "bitmapToCSV" ? "Bitmap" : "Image", "Invert", "Scale", "ColorMap"});
    // Null is refused as well, since an asset id has no fallback.
    if (!a.at(0).isString())
        a.wrong(0, "an asset id");
    std::vector<std::uint32_t> map;
    // Colours arrive as signed 32-bit numbers and the cast keeps their bits: -65536 is 0xFFFF0000.
    for (const std::int32_t colour : a.integers(3))
        map.push_back(static_cast<std::uint32_t>(colour));
    // Without a ColorMap argument a null pointer is passed, which keeps no map apart from an empty
    // one.
    const std::string table =
        GxStringUtil::imageToCSV(a.at(0).asString(), a.boolean(1), a.int32(2, 1), a.at(3).isNull() ? nullptr : &map);
    core::Dynamic shared = a.at(3);
    // Uses the map's length after the call, not the length it came with, and casts the colours
    // back to signed numbers.
    for (std::size_t i = 0; i < map.size(); ++i)
        shared.setAt(i, static_cast<std::int32_t>(map[i]));
    return table;
}

core::Dynamic debugStringOf(std::string_view operation, const std::vector<core::Dynamic>& values)
{
    const Arguments a(operation, values, {"Pairs"});
    const core::Dynamic& records = a.array(0);
    // Every record is checked before a pair is taken, so a refused call leaves none out of the pool.
    for (const core::Dynamic& record : records.elements())
        if (!record.isObject() || !(record["label"].isNull() || record["label"].isString()))
            a.wrong(0, "an array of records {label, value}");
    std::vector<LabelValuePair*> pairs;
    // A null label becomes the text null. getDebugString gives the pairs back after reading them,
    // so nothing is released here.
    for (const core::Dynamic& record : records.elements())
        pairs.push_back(
            LabelValuePair::weak(record["label"].isNull() ? "null" : record["label"].asString(), record["value"]));
    return GxStringUtil::getDebugString(pairs);
}

core::Dynamic sortedInPlace(std::string_view operation, const std::vector<core::Dynamic>& values)
{
    const Arguments a(operation, values, {"List"});
    core::Dynamic list = a.array(0);
    if (list.isNull())
        return list;
    // All texts are checked and copied before the list is written, so a refused call leaves it in
    // its old order.
    std::vector<std::string> texts;
    for (const core::Dynamic& element : list.elements())
    {
        if (!element.isString())
            a.wrong(0, "an array of texts");
        texts.push_back(element.asString());
    }
    GxStringUtil::sortAlphabetically(texts);
    // The number of texts is the number of elements, so each position is overwritten exactly once.
    for (std::size_t i = 0; i < texts.size(); ++i)
        list.setAt(i, std::move(texts[i]));
    return list;
}

using ByName = core::Dynamic (*)(std::string_view operation, const std::vector<core::Dynamic>& values);

// Every operation of the class, as the typed ones take their arguments.
const std::pair<std::string_view, ByName> OPERATIONS[] = {
    {"formatTicks",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Start", "End"});
         return GxStringUtil::formatTicks(a.int32(0), a.int32(1));
     }},
    {"formatTime",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Seconds", "WithHundredths"});
         return GxStringUtil::formatTime(a.number(0), a.boolean(1));
     }},
    {"formatArray",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"List"});
         return GxStringUtil::formatArray(a.array(0));
     }},
    {"formatStringMap",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Map"});
         // Null is let through here and goes on to formatStringMap as it is.
         if (!a.at(0).isNull() && !a.at(0).isObject())
             a.wrong(0, "a record");
         return GxStringUtil::formatStringMap(a.at(0));
     }},
    {"formatMoney",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Amount", "Decimals", "English"});
         // Decimals and English count as true when missing, so the amount 1234.5 alone gives
         // 1,234.50.
         return GxStringUtil::formatMoney(a.number(0), a.boolean(1, true), a.boolean(2, true));
     }},
    {"formatBytes",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Count", "Precision"});
         return GxStringUtil::formatBytes(a.number(0), a.int32(1, 2));
     }},
    {"filterDigits",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Input"});
         return GxStringUtil::filterDigits(a.text(0));
     }},
    {"htmlFormat",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Text", "Size", "Color", "Bold", "Italic", "Underline"});
         // A missing size is 12. The colour is passed on as optional, so htmlFormat chooses the
         // default.
         return GxStringUtil::htmlFormat(a.text(0), a.int32(1, 12), a.optionalText(2), a.boolean(3), a.boolean(4),
                                         a.boolean(5));
     }},
    {"getClassName",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"ObjectOrClass", "Simple"});
         (void)a.boolean(1);
         // The flag is read only to check its kind: String and Array have no package part to cut
         // off.
         return orNull(classOfValue(a.at(0)));
     }},
    {"sameClassName",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"First", "Second", "Simple"});
         (void)a.boolean(2, true);
         // Two values without a class, such as a number and null, count as the same.
         return classOfValue(a.at(0)) == classOfValue(a.at(1));
     }},
    {"getDomain",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Url"});
         return GxStringUtil::getDomain(a.text(0));
     }},
    {"toIntArray",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Data"});
         // A missing or empty text gives null, not an empty array.
         return listOf(GxStringUtil::toIntArray(a.text(0)));
     }},
    {"toFloatArray",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Data"});
         return listOf(GxStringUtil::toFloatArray(a.text(0)));
     }},
    {"arrayToCSV",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Data", "Width", "Invert"});
         // A missing width reads as 0, for which arrayToCSV gives an empty text.
         return GxStringUtil::arrayToCSV(a.integers(0), a.int32(1), a.boolean(2));
     }},
    {"bitmapToCSV", imageTable},
    {"imageToCSV", imageTable},
    {"getDebugString", debugStringOf},
    {"contains",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Text", "Part"});
         return GxStringUtil::contains(a.text(0), a.text(1));
     }},
    {"remove",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Text", "Part"});
         return GxStringUtil::remove(a.text(0), a.text(1));
     }},
    {"insert",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Text", "Position", "Insertion"});
         return GxStringUtil::insert(a.text(0), a.int32(1), a.text(2));
     }},
    {"sortAlphabetically", sortedInPlace},
    {"isNullOrEmpty",
     [](std::string_view op, const std::vector<core::Dynamic>& v) -> core::Dynamic
     {
         const Arguments a(op, v, {"Text"});
         // Null and an empty text are both true, while a number is refused instead of being taken
         // as text.
         return GxStringUtil::isNullOrEmpty(a.optionalText(0));
     }},
};
} // namespace

core::Dynamic GxStringUtil::callByName(std::string_view name, const std::vector<core::Dynamic>& arguments)
{
    // The match is exact, case included. The call gets the table's own name, a literal, so the
    // view kept by Arguments stays valid whatever the caller's name was.
    for (const auto& [operation, call] : OPERATIONS)
        if (operation == name)
            return call(operation, arguments);
    throw core::Error("GxStringUtil has no operation named \"" + std::string(name) + "\"");
}

const core::ClassInfo& GxStringUtil::CLASS_INFO()
{
    // Built on the first call and shared from then on, so the returned reference can be kept.
    static const core::ClassInfo info = core::makeClassInfo<GxStringUtil>("gx.util.GxStringUtil", nullptr);
    return info;
}
