/*
 * Converts JSON text to dynamic values and back. Reading goes from readJsonFile through
 * readJsonText, which checks the file's kind and size, to parseJson, which lets the nlohmann
 * parser drive a Builder event by event. The Builder keeps a stack of open containers and, in step
 * with it, a stack of pending field names. A handler that returns false stops the parse, and
 * parseJson turns the stored message into an Error that starts with the source name. Writing is a
 * separate recursive walk that appends to one string.
 */
#include "core/Json.h"

#include "core/Error.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace core
{
namespace
{
std::string printable(std::string_view text);

// Builds the dynamic value straight from the parser's events, so field order and duplicates follow the text.
class Builder : public nlohmann::json_sax<nlohmann::json>
{
public:
    explicit Builder(std::string_view text) : _text(text) {}

    bool null() override { return add(Dynamic()); }
    bool boolean(bool value) override { return add(Dynamic(value)); }
    bool number_integer(number_integer_t value) override { return addInteger(static_cast<double>(value), value); }
    bool number_unsigned(number_unsigned_t value) override
    {
        // The parser sends non-negative integers here and negative ones to number_integer, so only
        // the upper limit matters: 2147483647 stays Int, 2147483648 becomes Float.
        if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max()))
            return add(Dynamic(static_cast<int>(value)));
        return add(Dynamic(static_cast<double>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override { return add(Dynamic(value)); }
    bool string(string_t& value) override { return add(Dynamic(std::move(value))); }
    bool binary(binary_t&) override { return add(Dynamic()); }
    bool start_object(std::size_t) override { return open(Dynamic::object()); }
    bool key(string_t& value) override
    {
        // Held until the next value or container starts, when add stores it under this name.
        _keys.back() = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Dynamic::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
    {
        fault(position, reason(ex.what()));
        return false;
    }

    Dynamic result;
    std::string _error;

private:
    // The parser's text less its "[json.exception...] parse error at line L, column C: " prefix, which the
    // reader replaces with its own position.
    static std::string reason(std::string what)
    {
        if (what.starts_with('['))
            if (const auto close = what.find("] "); close != std::string::npos)
                what.erase(0, close + 2);
        if (what.starts_with("parse error"))
            if (const auto colon = what.find(": "); colon != std::string::npos)
                what.erase(0, colon + 2);
        return printable(what);
    }

    void fault(std::size_t position, const std::string& what)
    {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i + 1 < position && i < _text.size(); ++i)
        {
            if (_text[i] == '\n')
            {
                ++line;
                column = 1;
            }
            else
                ++column;
        }
        _error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    }

    bool addInteger(double asDouble, number_integer_t value)
    {
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
            return add(Dynamic(static_cast<int>(value)));
        return add(Dynamic(asDouble));
    }
    bool add(Dynamic value)
    {
        // With no container open, the value is the document itself. In an object, set replaces an
        // earlier field of the same name, so the last duplicate wins but keeps the first one's
        // place.
        if (_stack.empty())
            result = std::move(value);
        else if (_stack.back().isArray())
            _stack.back().push(std::move(value));
        else
            _stack.back().set(_keys.back(), std::move(value));
        return true;
    }
    bool open(Dynamic container)
    {
        // Deeper values than any real file holds are refused before they cost stack in the code that
        // walks, writes or destroys them.
        if (_stack.size() >= MAX_JSON_DEPTH)
        {
            _error = "nesting deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
            return false;
        }
        // Attached while the top of the stack is still the parent. Both copies share storage, so
        // elements added later show up in the parent's copy too. Arrays get an unused name slot as
        // well, so that close can pop both stacks alike.
        add(container);
        _stack.push_back(std::move(container));
        _keys.emplace_back();
        return true;
    }
    bool close()
    {
        _stack.pop_back();
        _keys.pop_back();
        return true;
    }

    std::string_view _text;
    std::vector<Dynamic> _stack;
    std::vector<std::string> _keys;
};

// Bytes that would garble a terminal (control characters, invalid UTF-8 quoted back by the parser) shown
// as \xNN.
std::string printable(std::string_view text)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        if (c >= 0x20 && c < 0x7F)
            length = 1;
        else if (c >= 0xC2 && c <= 0xF4)
        {
            // The lead byte gives the sequence length. A sequence cut off by the end of the text,
            // or lacking a continuation byte, drops to length 0 and only its lead byte is escaped,
            // so a final C3 is shown as \xC3.
            length = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (i + length > text.size())
                length = 0;
            for (std::size_t k = 1; k < length; ++k)
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                    length = 0;
        }
        if (length == 0)
        {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

void writeString(std::string& out, const std::string& text)
{
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default one would
    // throw.
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void write(std::string& out, const Dynamic& value)
{
    switch (value.kind())
    {
    case Dynamic::Kind::Null:
    case Dynamic::Kind::Function: out += "null"; break;
    case Dynamic::Kind::Bool: out += value.asBool() ? "true" : "false"; break;
    case Dynamic::Kind::Int: out += std::to_string(value.asInt()); break;
    case Dynamic::Kind::Float:
    {
        const double v = value.asFloat();
        // JSON has no NaN or infinity. A whole Float keeps its fraction, 2.0 as "2.0", so it reads
        // back as Float rather than Int.
        out += std::isfinite(v) ? nlohmann::json(v).dump() : "null";
        break;
    }
    case Dynamic::Kind::String: writeString(out, value.asString()); break;
    case Dynamic::Kind::Array:
    {
        out += '[';
        bool first = true;
        for (const auto& item : value.elements())
        {
            if (!first)
                out += ',';
            first = false;
            write(out, item);
        }
        out += ']';
        break;
    }
    case Dynamic::Kind::Object:
    {
        out += '{';
        bool first = true;
        for (const auto& field : value.fields())
        {
            if (!first)
                out += ',';
            first = false;
            writeString(out, field.first);
            out += ':';
            write(out, field.second);
        }
        out += '}';
        break;
    }
    }
}
} // namespace

Dynamic parseJson(std::string_view text, std::string_view sourceName)
{
    Builder builder(text);
    bool ok = false;
    try
    {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    }
    catch (const std::bad_alloc&)
    {
        throw Error(std::string(sourceName) + ": too large to read");
    }
    // A refusal by the depth limit also leaves its message in _error, without a line and column.
    if (!ok)
        throw Error(std::string(sourceName) + ": " + (builder._error.empty() ? "malformed JSON" : builder._error));
    return builder.result;
}

std::string readJsonText(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw Error(path + ": is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(path + ": cannot open file");
    const auto size = std::filesystem::file_size(path, error);
    // Checked before reading so that an oversized file is not loaded; when the size cannot be had,
    // the check after reading decides.
    if (!error && size > MAX_JSON_BYTES)
        throw Error(path + ": larger than " + std::to_string(MAX_JSON_BYTES >> 20) + " MiB");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit on buffer, not the bad bit on in, so it passes as empty text
    // and the parser rejects it instead.
    if (in.bad())
        throw Error(path + ": cannot read file");
    std::string text = std::move(buffer).str();
    if (text.size() > MAX_JSON_BYTES)
        throw Error(path + ": larger than " + std::to_string(MAX_JSON_BYTES >> 20) + " MiB");
    return text;
}

Dynamic readJsonFile(const std::string& path)
{
    return parseJson(readJsonText(path), path);
}

std::string toJson(const Dynamic& value)
{
    std::string out;
    write(out, value);
    return out;
}
} // namespace core
