// The dynamic value: records read field by field by name (story files, options, save data, the manifest).
// Arrays and objects are shared by reference, as in the scripting model the records come from.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace core
{
class Dynamic
{
public:
    enum class Kind
    {
        Null,
        Bool,
        Int,
        Float,
        String,
        Array,
        Object,
        Function
    };
    using ArrayData = std::vector<Dynamic>;
    using Field = std::pair<std::string, Dynamic>;
    using ObjectData = std::vector<Field>; // insertion order kept
    using FunctionData = std::function<Dynamic(const std::vector<Dynamic>&)>;

    Dynamic() = default;
    Dynamic(std::nullptr_t) {}
    Dynamic(bool value) : _value(value) {}
    Dynamic(int value) : _value(static_cast<std::int32_t>(value)) {}
    Dynamic(double value) : _value(value) {}
    Dynamic(const char* value) : _value(std::string(value)) {}
    Dynamic(std::string value) : _value(std::move(value)) {}
    Dynamic(std::string_view value) : _value(std::string(value)) {}
    Dynamic(FunctionData function);

    /// A new empty array.
    [[nodiscard]] static Dynamic array();
    /// A new array holding the values.
    [[nodiscard]] static Dynamic array(std::initializer_list<Dynamic> values);
    /// A new empty object.
    [[nodiscard]] static Dynamic object();
    /// A new object holding the fields in the given order.
    [[nodiscard]] static Dynamic object(std::initializer_list<Field> fields);

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(_value.index()); }
    [[nodiscard]] bool isNull() const { return kind() == Kind::Null; }
    [[nodiscard]] bool isBool() const { return kind() == Kind::Bool; }
    [[nodiscard]] bool isInt() const { return kind() == Kind::Int; }
    [[nodiscard]] bool isFloat() const { return kind() == Kind::Float; }
    [[nodiscard]] bool isNumber() const { return isInt() || isFloat(); }
    [[nodiscard]] bool isString() const { return kind() == Kind::String; }
    [[nodiscard]] bool isArray() const { return kind() == Kind::Array; }
    [[nodiscard]] bool isObject() const { return kind() == Kind::Object; }
    [[nodiscard]] bool isFunction() const { return kind() == Kind::Function; }

    /// The value of that kind; throws core::Error naming the actual kind otherwise.
    [[nodiscard]] bool asBool() const;
    /// An Int, or a Float converted by toInt32.
    [[nodiscard]] std::int32_t asInt() const;
    /// An Int or a Float as a double.
    [[nodiscard]] double asFloat() const;
    [[nodiscard]] const std::string& asString() const;
    /// Truthiness: null, false, 0, NaN and "" are false.
    [[nodiscard]] bool truthy() const;

    /// Field by name; a missing field, or a read on a non-object, is null.
    [[nodiscard]] const Dynamic& operator[](std::string_view key) const;
    [[nodiscard]] const Dynamic& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    /// Element by index; out of range, or a read on a non-array, is null.
    [[nodiscard]] const Dynamic& operator[](std::size_t index) const;
    [[nodiscard]] const Dynamic& operator[](int index) const;
    [[nodiscard]] bool has(std::string_view key) const;
    /// Elements of an array or fields of an object; 0 for anything else.
    [[nodiscard]] std::size_t size() const;
    /// Field names in insertion order; empty for a non-object.
    [[nodiscard]] std::vector<std::string> keys() const;
    [[nodiscard]] const ArrayData& elements() const;
    [[nodiscard]] const ObjectData& fields() const;

    /// Writes a field (replacing in place, or appending); throws on a non-object. Shared copies see it.
    void set(std::string_view key, Dynamic value);
    /// Removes a field; false when absent.
    bool remove(std::string_view key);
    /// Appends to an array; throws on a non-array.
    void push(Dynamic value);
    /// Writes an element; index == size appends; throws beyond that or on a non-array.
    void setAt(std::size_t index, Dynamic value);
    /// Mutable access to an array's elements; throws on a non-array.
    [[nodiscard]] ArrayData& mutableElements();

    /// Calls a function value; throws on anything else.
    Dynamic call(const std::vector<Dynamic>& arguments = {}) const;

    /// The same arrays and objects (identity) or equal primitive values; Int 1 equals Float 1.0.
    [[nodiscard]] bool operator==(const Dynamic& other) const;
    /// Structural equality through arrays and objects.
    [[nodiscard]] bool deepEquals(const Dynamic& other) const;
    /// A copy of arrays and objects all the way down.
    [[nodiscard]] Dynamic deepCopy() const;

    /// Text form: numbers by formatNumber, null "null", strings as they are, arrays "[a,b]", objects "{a: 1}".
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] static const char* kindName(Kind kind);

private:
    struct Record;
    using Value = std::variant<std::monostate, bool, std::int32_t, double, std::string, std::shared_ptr<ArrayData>,
                               std::shared_ptr<Record>, std::shared_ptr<FunctionData>>;
    [[noreturn]] void throwKind(const char* wanted) const;
    [[nodiscard]] const Dynamic* find(std::string_view key) const;

    Value _value;
};
} // namespace core
