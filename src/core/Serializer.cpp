/*
 * Writes a dynamic value as compact text in which a leading letter tells the kind of each value.
 * run uses a fresh Serializer, so the string table and the list of open containers start empty;
 * serialize then recurses, appending to one buffer. Field names and string values share the table,
 * and a repeated string becomes a reference to its first use. The array ["a", "a", null, null]
 * comes out as ay1:aR0u2h.
 */
#include "core/Serializer.h"

#include "core/Error.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace core
{
namespace
{
bool standsAsItIs(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    switch (c)
    {
    case '!':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '_':
        return true;
    default:
        return false;
    }
}

std::string escape(const std::string& text)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (standsAsItIs(c))
        {
            out.push_back(ch);
            continue;
        }
        // Works byte by byte, so a space becomes %20 and the UTF-8 pair C3 A9 becomes %C3%A9.
        out.push_back('%');
        out.push_back(HEX[c >> 4]);
        out.push_back(HEX[c & 0x0F]);
    }
    return out;
}
} // namespace

std::string Serializer::run(const Dynamic& value)
{
    Serializer serializer;
    serializer.serialize(value);
    return serializer._buffer;
}

void Serializer::serialize(const Dynamic& value)
{
    switch (value.kind())
    {
    case Dynamic::Kind::Null:
        _buffer.push_back('n');
        return;
    case Dynamic::Kind::Bool:
        _buffer.push_back(value.asBool() ? 't' : 'f');
        return;
    case Dynamic::Kind::Int:
    {
        const std::int32_t i = value.asInt();
        if (i == 0)
        {
            _buffer.push_back('z');
            return;
        }
        _buffer.push_back('i');
        _buffer += std::to_string(i);
        return;
    }
    case Dynamic::Kind::Float:
        serializeFloat(value.asFloat());
        return;
    case Dynamic::Kind::String:
        serializeString(value.asString());
        return;
    case Dynamic::Kind::Array:
    case Dynamic::Kind::Object:
        break;
    case Dynamic::Kind::Function:
        // Thrown from whatever depth the function is met at, so run returns no partial text.
        throw Error("Cannot serialize function");
    }

    // The format has no back references for compound values, so a cycle would never end.
    const void* identity =
        value.isArray() ? static_cast<const void*>(&value.elements()) : static_cast<const void*>(&value.fields());
    // _open holds just the containers on the path from the root, so an array met twice side by
    // side is accepted and written out twice.
    if (std::find(_open.begin(), _open.end(), identity) != _open.end())
        throw Error("Cannot serialize " + std::string(value.isArray() ? "an array" : "an object") +
                    " that contains itself");
    _open.push_back(identity);

    if (value.isObject())
    {
        _buffer.push_back('o');
        for (const auto& [name, field] : value.fields())
        {
            serializeString(name);
            serialize(field);
        }
        _buffer.push_back('g');
    }
    else
    {
        _buffer.push_back('a');
        // Nulls are counted and written when their run ends: one as n, three as u3.
        std::size_t nulls = 0;
        const auto writeNulls = [&]
        {
            if (nulls == 1)
                _buffer.push_back('n');
            else if (nulls > 1)
                _buffer += 'u' + std::to_string(nulls);
            nulls = 0;
        };
        for (const Dynamic& element : value.elements())
        {
            if (element.isNull())
            {
                ++nulls;
                continue;
            }
            writeNulls();
            serialize(element);
        }
        // Nulls at the end have no later element to flush them; without this call [1, null] would
        // lose its null.
        writeNulls();
        _buffer.push_back('h');
    }
    _open.pop_back();
}

void Serializer::serializeString(const std::string& text)
{
    const auto found = _stringIndex.find(text);
    if (found != _stringIndex.end())
    {
        _buffer.push_back('R');
        _buffer += std::to_string(found->second);
        return;
    }
    // The index is the table size before insertion, so the first string gets 0. An empty string
    // takes an index too and is written y0:.
    _stringIndex.emplace(text, static_cast<int>(_stringIndex.size()));
    const std::string escaped = escape(text);
    _buffer.push_back('y');
    // The length counts escaped bytes: "a b" becomes y5:a%20b.
    _buffer += std::to_string(escaped.size());
    _buffer.push_back(':');
    _buffer += escaped;
}

void Serializer::serializeFloat(double value)
{
    if (std::isnan(value))
    {
        _buffer.push_back('k');
        return;
    }
    if (std::isinf(value))
    {
        _buffer.push_back(value > 0 ? 'p' : 'm');
        return;
    }
    // to_chars with a precision prints exactly as "%.15g" does in the C locale, whatever the process locale.
    char digits[64];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    // A Float zero is written d0 and an Int zero z, so the two kinds stay distinct.
    _buffer.push_back('d');
    _buffer.append(digits, result.ptr);
}
} // namespace core
