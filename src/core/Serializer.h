// Writes dynamic values in the tagged text serialisation that save slots and the asset manifest hold.
// Output is plain ASCII and independent of the process locale.
#pragma once
#include "core/Dynamic.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace core
{
class Serializer
{
public:
    Serializer() = default;
    Serializer(const Serializer&) = delete;
    Serializer& operator=(const Serializer&) = delete;

    /// The text of one value; throws core::Error ("Cannot serialize function", or on a cycle).
    [[nodiscard]] static std::string run(const Dynamic& value);

    /// Appends one value; string references span every value appended to this serializer.
    /// Throws core::Error as run() does; the text written so far is then unspecified.
    void serialize(const Dynamic& value);
    /// The text appended so far.
    [[nodiscard]] const std::string& toString() const { return _buffer; }

private:
    void serializeString(const std::string& text);
    void serializeFloat(double value);

    std::string _buffer;
    std::unordered_map<std::string, int> _stringIndex; // string -> number of its first occurrence
    std::vector<const void*> _open;                    // arrays and objects being written, to refuse cycles
};
} // namespace core
