#include "core/Json.h"

#include "core/Error.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace core
{
namespace
{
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
        _keys.back() = std::move(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Dynamic::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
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
        std::string what = ex.what();
        const auto colon = what.rfind(": ");
        if (colon != std::string::npos)
            what = what.substr(colon + 2);
        _error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return false;
    }

    Dynamic result;
    std::string _error;

private:
    bool addInteger(double asDouble, number_integer_t value)
    {
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
            return add(Dynamic(static_cast<int>(value)));
        return add(Dynamic(asDouble));
    }
    bool add(Dynamic value)
    {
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

void writeString(std::string& out, const std::string& text)
{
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
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok)
        throw Error(std::string(sourceName) + ": " + (builder._error.empty() ? "malformed JSON" : builder._error));
    return builder.result;
}

Dynamic readJsonFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(path + ": cannot open file");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return parseJson(buffer.str(), path);
}

std::string toJson(const Dynamic& value)
{
    std::string out;
    write(out, value);
    return out;
}
} // namespace core
