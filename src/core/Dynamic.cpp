/*
 * Implements a value whose kind is decided at run time. Arrays, objects and functions sit behind
 * shared pointers, so copying a Dynamic gives a second handle on the same contents, and a write
 * through one is seen through the other; deepCopy breaks that link for arrays and objects. Reads
 * by key or index are lenient and fall back to shared null or empty constants, while the typed
 * accessors and the writes through set, push and setAt throw on the wrong kind. Field lookups and
 * writes go through Record, which keeps its field list and name index in step.
 */
#include "core/Dynamic.h"

#include "core/Error.h"
#include "core/Number.h"

#include <cmath>
#include <unordered_map>

namespace core
{
// An object's fields in insertion order, with a name index once it is large enough that a scan would make
// filling a record from a file quadratic. Small records (most of them) keep no index.
struct Dynamic::Record
{
    static constexpr std::size_t INDEX_FROM = 16;

    // The transparent hash, together with std::equal_to<>, lets find take a string_view without
    // building a temporary std::string for each lookup.
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using Index = std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>>;

    ObjectData fields;
    Index index; // name -> position in fields; empty while the record is small

    // An empty index doubles as the sign that the record is small, so the index must hold either
    // nothing or an entry for every field. A partly filled one would make existing fields look
    // absent.
    [[nodiscard]] std::ptrdiff_t position(std::string_view key) const
    {
        if (index.empty())
        {
            for (std::size_t i = 0; i < fields.size(); ++i)
                if (fields[i].first == key)
                    return static_cast<std::ptrdiff_t>(i);
            return -1;
        }
        const auto found = index.find(key);
        return found == index.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
    }

    // The caller must have checked that the key is absent, as set does: a duplicate would add a
    // second field that lookups never reach. The 16th field triggers the first build of the index;
    // later ones are added to it singly.
    void append(std::string_view key, Dynamic value)
    {
        fields.emplace_back(std::string(key), std::move(value));
        if (!index.empty())
            index.emplace(fields.back().first, fields.size() - 1);
        else if (fields.size() >= INDEX_FROM)
            rebuildIndex();
    }

    void erase(std::size_t at)
    {
        // Removal shifts the later fields down by one, so their stored positions go stale: after
        // erasing position 3, the field at 4 sits at 3. The index is therefore rebuilt whole, or
        // left empty when 16 fields drop to 15 and scanning takes over again.
        fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(at));
        index.clear();
        if (fields.size() >= INDEX_FROM)
            rebuildIndex();
    }

    void rebuildIndex()
    {
        index.clear();
        index.reserve(fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i)
            index.emplace(fields[i].first, i);
    }
};

namespace
{
// These constants live as long as the program, so accessors that return references have something
// valid to hand out when there is no value.
const Dynamic NULL_VALUE;
const Dynamic::ArrayData EMPTY_ARRAY;
const Dynamic::ObjectData EMPTY_OBJECT;
} // namespace

Dynamic::Dynamic(FunctionData function) : _value(std::make_shared<FunctionData>(std::move(function))) {}

Dynamic Dynamic::array()
{
    Dynamic d;
    d._value = std::make_shared<ArrayData>();
    return d;
}

Dynamic Dynamic::array(std::initializer_list<Dynamic> values)
{
    Dynamic d;
    d._value = std::make_shared<ArrayData>(values);
    return d;
}

Dynamic Dynamic::object()
{
    Dynamic d;
    d._value = std::make_shared<Record>();
    return d;
}

Dynamic Dynamic::object(std::initializer_list<Field> fields)
{
    // Going through set means a repeated name keeps its first position but takes the last value:
    // a=1, b=2, a=3 gives a=3, b=2.
    Dynamic d = object();
    for (const auto& field : fields)
        d.set(field.first, field.second);
    return d;
}

const char* Dynamic::kindName(Kind kind)
{
    switch (kind)
    {
    case Kind::Null: return "null";
    case Kind::Bool: return "Bool";
    case Kind::Int: return "Int";
    case Kind::Float: return "Float";
    case Kind::String: return "String";
    case Kind::Array: return "Array";
    case Kind::Object: return "Object";
    case Kind::Function: return "Function";
    }
    return "?";
}

// Must never return: asInt and asFloat end in a call to it without a return statement of their
// own.
void Dynamic::throwKind(const char* wanted) const
{
    throw Error(std::string("expected ") + wanted + ", found " + kindName(kind()));
}

bool Dynamic::asBool() const
{
    if (!isBool())
        throwKind("Bool");
    return std::get<bool>(_value);
}

std::int32_t Dynamic::asInt() const
{
    if (isInt())
        return std::get<std::int32_t>(_value);
    // A Float is accepted and converted by toInt32 rather than refused; other kinds throw, numeric
    // strings included.
    if (isFloat())
        return toInt32(std::get<double>(_value));
    throwKind("Int");
}

double Dynamic::asFloat() const
{
    if (isFloat())
        return std::get<double>(_value);
    // Widening is exact, since a double represents every 32-bit integer.
    if (isInt())
        return std::get<std::int32_t>(_value);
    throwKind("Float");
}

const std::string& Dynamic::asString() const
{
    if (!isString())
        throwKind("String");
    return std::get<std::string>(_value);
}

// Never throws for a kind. Zero, NaN, null, false and the empty string are false; empty arrays and
// objects are true, and so is the string "0".
bool Dynamic::truthy() const
{
    switch (kind())
    {
    case Kind::Null: return false;
    case Kind::Bool: return std::get<bool>(_value);
    case Kind::Int: return std::get<std::int32_t>(_value) != 0;
    case Kind::Float:
    {
        const double v = std::get<double>(_value);
        return v != 0 && !std::isnan(v);
    }
    case Kind::String: return !std::get<std::string>(_value).empty();
    default: return true;
    }
}

// The pointer leads into the record's own field storage, so adding or removing a field may
// invalidate it. Nullptr means absent or not an object; a field that holds null still gives a
// pointer.
const Dynamic* Dynamic::find(std::string_view key) const
{
    if (!isObject())
        return nullptr;
    const Record& record = *std::get<std::shared_ptr<Record>>(_value);
    const std::ptrdiff_t at = record.position(key);
    return at < 0 ? nullptr : &record.fields[static_cast<std::size_t>(at)].second;
}

const Dynamic& Dynamic::operator[](std::string_view key) const
{
    // A missing field and one holding null read alike here; has tells them apart.
    const Dynamic* found = find(key);
    return found ? *found : NULL_VALUE;
}

const Dynamic& Dynamic::operator[](std::size_t index) const
{
    if (!isArray())
        return NULL_VALUE;
    const auto& items = *std::get<std::shared_ptr<ArrayData>>(_value);
    return index < items.size() ? items[index] : NULL_VALUE;
}

const Dynamic& Dynamic::operator[](int index) const
{
    if (index < 0)
        return NULL_VALUE;
    return (*this)[static_cast<std::size_t>(index)];
}

bool Dynamic::has(std::string_view key) const
{
    return find(key) != nullptr;
}

std::size_t Dynamic::size() const
{
    if (isArray())
        return std::get<std::shared_ptr<ArrayData>>(_value)->size();
    if (isObject())
        return std::get<std::shared_ptr<Record>>(_value)->fields.size();
    // Strings also report 0, since the size counts elements or fields.
    return 0;
}

std::vector<std::string> Dynamic::keys() const
{
    std::vector<std::string> names;
    // Names come in insertion order, and a value that is not an object yields an empty list
    // through fields.
    for (const auto& field : fields())
        names.push_back(field.first);
    return names;
}

const Dynamic::ArrayData& Dynamic::elements() const
{
    return isArray() ? *std::get<std::shared_ptr<ArrayData>>(_value) : EMPTY_ARRAY;
}

const Dynamic::ObjectData& Dynamic::fields() const
{
    return isObject() ? std::get<std::shared_ptr<Record>>(_value)->fields : EMPTY_OBJECT;
}

void Dynamic::set(std::string_view key, Dynamic value)
{
    if (!isObject())
        throwKind("Object");
    Record& record = *std::get<std::shared_ptr<Record>>(_value);
    const std::ptrdiff_t at = record.position(key);
    // Replacing a value leaves its position alone, so the index needs no update.
    if (at >= 0)
        record.fields[static_cast<std::size_t>(at)].second = std::move(value);
    else
        record.append(key, std::move(value));
}

bool Dynamic::remove(std::string_view key)
{
    // Unlike set, removing from something that is not an object is no error; the result says
    // whether a field went.
    if (!isObject())
        return false;
    Record& record = *std::get<std::shared_ptr<Record>>(_value);
    const std::ptrdiff_t at = record.position(key);
    if (at < 0)
        return false;
    record.erase(static_cast<std::size_t>(at));
    return true;
}

void Dynamic::push(Dynamic value)
{
    mutableElements().push_back(std::move(value));
}

void Dynamic::setAt(std::size_t index, Dynamic value)
{
    auto& items = mutableElements();
    // With length 3, indexes 0 to 2 replace, 3 appends and 4 throws, so an array never gains gaps.
    if (index < items.size())
        items[index] = std::move(value);
    else if (index == items.size())
        items.push_back(std::move(value));
    else
        throw Error("array write at " + std::to_string(index) + " beyond length " + std::to_string(items.size()));
}

Dynamic::ArrayData& Dynamic::mutableElements()
{
    if (!isArray())
        throwKind("Array");
    return *std::get<std::shared_ptr<ArrayData>>(_value);
}

Dynamic Dynamic::call(const std::vector<Dynamic>& arguments) const
{
    if (!isFunction())
        throwKind("Function");
    return (*std::get<std::shared_ptr<FunctionData>>(_value))(arguments);
}

bool Dynamic::operator==(const Dynamic& other) const
{
    // Numbers compare by value across kinds, so Int 1 equals Float 1.0, and NaN differs from
    // itself.
    if (isNumber() && other.isNumber())
        return asFloat() == other.asFloat();
    if (kind() != other.kind())
        return false;
    // Arrays, objects and functions compare by shared pointer here: two separately built arrays
    // with equal contents are unequal. deepEquals compares contents.
    return _value == other._value;
}

bool Dynamic::deepEquals(const Dynamic& other) const
{
    if (isArray() && other.isArray())
    {
        const auto& a = elements();
        const auto& b = other.elements();
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!a[i].deepEquals(b[i]))
                return false;
        return true;
    }
    if (isObject() && other.isObject())
    {
        if (size() != other.size())
            return false;
        // Field order does not matter. With equal sizes and unique names, finding each of this
        // object's fields in the other is enough. The has test is needed because a missing field
        // would otherwise match one holding null.
        for (const auto& field : fields())
            if (!other.has(field.first) || !field.second.deepEquals(other[field.first]))
                return false;
        return true;
    }
    return *this == other;
}

// The value must not contain itself, or the recursion would not end. An array reachable by two
// paths becomes two separate copies.
Dynamic Dynamic::deepCopy() const
{
    if (isArray())
    {
        Dynamic copy = array();
        for (const auto& item : elements())
            copy.push(item.deepCopy());
        return copy;
    }
    if (isObject())
    {
        Dynamic copy = object();
        for (const auto& field : fields())
            copy.set(field.first, field.second.deepCopy());
        return copy;
    }
    // Scalars are copied by value, but a function stays shared with the original.
    return *this;
}

// Nested strings are written without quotes or escapes, so the text is for reading and cannot be
// parsed back reliably: an array holding "a,b" prints as [a,b].
std::string Dynamic::toString() const
{
    switch (kind())
    {
    case Kind::Null: return "null";
    case Kind::Bool: return std::get<bool>(_value) ? "true" : "false";
    case Kind::Int: return std::to_string(std::get<std::int32_t>(_value));
    case Kind::Float: return formatNumber(std::get<double>(_value));
    case Kind::String: return std::get<std::string>(_value);
    case Kind::Array:
    {
        std::string text = "[";
        const auto& items = elements();
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            if (i > 0)
                text += ',';
            text += items[i].toString();
        }
        return text + "]";
    }
    case Kind::Object:
    {
        std::string text = "{";
        bool first = true;
        for (const auto& field : fields())
        {
            text += (first ? " " : ", ") + field.first + " : " + field.second.toString();
            first = false;
        }
        // An object with a=1 and b=[2,3] gives "{ a : 1, b : [2,3] }", and an empty one gives "{}"
        // without inner spaces.
        return text + (first ? "}" : " }");
    }
    case Kind::Function: return "<function>";
    }
    return "";
}
} // namespace core
