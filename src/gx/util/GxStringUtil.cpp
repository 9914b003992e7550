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

namespace
{
std::string pad(double value)
{
    const std::string text = core::formatNumber(value);
    return value < 10 ? "0" + text : text;
}

// The exact decimal digits of a whole, non-negative double.
std::string wholeDigits(double whole)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return std::string(buffer, result.ptr);
}

std::vector<std::string_view> splitCommas(std::string_view data)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true)
    {
        const auto comma = data.find(',', start);
        if (comma == std::string_view::npos)
        {
            pieces.push_back(data.substr(start));
            return pieces;
        }
        pieces.push_back(data.substr(start, comma - start));
        start = comma + 1;
    }
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

std::string GxStringUtil::formatTicks(std::int32_t start, std::int32_t end)
{
    // In 64 bits, so the span between the extremes of the range cannot overflow.
    const std::int64_t span = std::llabs(static_cast<std::int64_t>(end) - start);
    return core::formatNumber(static_cast<double>(span) / 1000) + "s";
}

std::string GxStringUtil::formatTime(double seconds, bool withHundredths)
{
    // A negative time has no clock face; it reads as zero rather than as "0:0-5".
    if (!(seconds >= 0) || !std::isfinite(seconds))
        seconds = 0;
    const double whole = std::trunc(seconds);
    std::string out = core::formatNumber(std::trunc(seconds / 60)) + ":" + pad(std::fmod(whole, 60));
    if (withHundredths)
    {
        out += '.';
        out += pad(std::trunc((seconds - whole) * 100));
    }
    return out;
}

std::string GxStringUtil::formatArray(const core::Dynamic& list)
{
    std::string out;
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
    for (const auto& key : map.keys())
        out += key + ", ";
    if (out.size() >= 2)
        out.resize(out.size() - 2);
    return out;
}

std::string GxStringUtil::formatMoney(double amount, bool decimals, bool english)
{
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
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    if (decimals)
    {
        double cents = std::floor(a * 100) - whole * 100;
        cents = std::clamp(cents, 0.0, 99.0);
        out += english ? "." : ",";
        out += pad(cents);
    }
    if (amount < 0)
        out = "-" + out;
    return out;
}

std::string GxStringUtil::formatBytes(double count, std::int32_t precision)
{
    static const char* const UNITS[] = {"Bytes", "kB", "MB", "GB", "TB", "PB"};
    std::size_t unit = 0;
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
    for (const char c : input)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

std::string GxStringUtil::htmlFormat(std::string_view text, std::int32_t size, std::optional<std::string> color,
                                     bool bold, bool italic, bool underline)
{
    std::string prefix = "<font size='" + std::to_string(size) + "' color='#" + color.value_or("FFFFFF") + "'>";
    std::string suffix = "</font>";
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
    if (classInfo == nullptr || classInfo->name().empty())
        return std::nullopt;
    // Built afresh rather than replaced in place, which GCC 12 at -O3 misreads as an overlapping copy.
    const std::string& registered = classInfo->name();
    std::string name;
    for (std::size_t i = 0; i < registered.size(); ++i)
    {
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
    if (lastDot != std::string_view::npos && lastDot > 0)
    {
        const auto before = host.rfind('.', lastDot - 1);
        if (before != std::string_view::npos)
            host = host.substr(before + 1);
    }
    const auto colon = host.find(':');
    if (colon != std::string_view::npos)
        host = host.substr(0, colon);
    return host.empty() ? std::string("local") : std::string(host);
}

std::optional<std::vector<std::int32_t>> GxStringUtil::toIntArray(std::string_view data)
{
    if (data.empty())
        return std::nullopt;
    std::vector<std::int32_t> out;
    for (const auto piece : splitCommas(data))
        out.push_back(core::parseIntPrefix(std::string(piece)));
    return out;
}

std::optional<std::vector<double>> GxStringUtil::toFloatArray(std::string_view data)
{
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
    if (width <= 0)
        return out;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t rows = data.size() / w;
    for (std::size_t row = 0; row < rows; ++row)
    {
        if (row > 0)
            out += '\n';
        for (std::size_t column = 0; column < w; ++column)
        {
            std::int32_t value = data[row * w + column];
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
                                     const std::vector<std::uint32_t>* colorMap)
{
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

std::string GxStringUtil::debugString(LabelValuePair* const* first, LabelValuePair* const* last)
{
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
        if (pair->value.isNumber())
            out += core::formatNumber(GxMath::roundDecimal(pair->value.asFloat(), precision));
        else
            out += pair->value.toString();
        out += " | ";
        pair->put();
    }
    if (any)
    {
        // Drops the last separator, then white space at the ends.
        out.resize(out.size() - 2);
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
    return text.find(part) != std::string_view::npos;
}

std::string GxStringUtil::remove(std::string_view text, std::string_view part)
{
    if (part.empty())
        return std::string(text);
    std::string out;
    std::size_t start = 0;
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
    std::string out(text.substr(0, at));
    out.append(insertion);
    out.append(text.substr(at));
    return out;
}

std::vector<std::string>& GxStringUtil::sortAlphabetically(std::vector<std::string>& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const std::string& a, const std::string& b)
                     {
                         return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                             [](char x, char y) {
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

const core::ClassInfo& GxStringUtil::CLASS_INFO()
{
    static const core::ClassInfo info = core::makeClassInfo<GxStringUtil>("gx.util.GxStringUtil", nullptr);
    return info;
}
