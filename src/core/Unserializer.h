// Reads dynamic values back from the tagged text serialisation. The text comes from disk (save slots, the
// asset manifest), so every count, length, index and nesting level is checked: bad text fails the read with
// a core::Error, it never crashes or allocates without bound.
#pragma once
#include "core/Dynamic.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core
{
class Unserializer
{
public:
    /// Deepest nesting of arrays, objects and maps a text may hold.
    static constexpr int MAX_DEPTH = 256;
    /// Most values (null runs included) one text may produce.
    static constexpr std::size_t MAX_VALUES = std::size_t{1} << 20;
    /// Most nulls the runs ("u" and a count) of one text may add up to. Every other value costs at least a byte
    /// of text, a run a few bytes for any number of nulls; the records the game writes hold no null at all.
    static constexpr std::size_t MAX_RUN_NULLS = std::size_t{1} << 12;
    /// Most bytes of text that the strings of one read may add up to, string references included: a short
    /// reference repeats a whole string, so this bounds what a small file can make the reader allocate.
    static constexpr std::size_t MAX_STRING_BYTES = std::size_t{32} << 20;

    /// Reads from the text, which must outlive the reader.
    explicit Unserializer(std::string_view text) : _text(text) {}
    Unserializer(const Unserializer&) = delete;
    Unserializer& operator=(const Unserializer&) = delete;

    /// The first value of the text; what follows it is ignored. Throws core::Error when the text is not valid.
    [[nodiscard]] static Dynamic run(std::string_view text);

    /// Reads the next value; throws core::Error naming the position of the fault.
    [[nodiscard]] Dynamic unserialize();
    /// Bytes consumed so far.
    [[nodiscard]] std::size_t position() const { return _pos; }

private:
    Dynamic readValue(int depth);
    std::string readKey();
    std::uint64_t readCount(std::uint64_t limit, const char* what);
    std::int32_t readInt();
    double readFloat();
    const std::string& readString();
    const std::string& readReference();
    void countValues(std::uint64_t count);
    void countStringBytes(std::size_t count);
    [[noreturn]] void fail(const std::string& what) const;
    [[nodiscard]] bool atEnd() const { return _pos >= _text.size(); }

    std::string_view _text;
    std::size_t _pos = 0;
    std::size_t _values = 0;
    std::size_t _runNulls = 0;
    std::size_t _stringBytes = 0;
    std::vector<std::string> _strings; // every string read after a "y", in order, for "R" references
};
} // namespace core
