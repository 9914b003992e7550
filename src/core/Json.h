// JSON text to and from dynamic values; the reader names its source in every error.
#pragma once
#include "core/Dynamic.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace core
{
/// Deepest nesting of arrays and objects a document may hold.
inline constexpr std::size_t MAX_JSON_DEPTH = 256;
/// Largest file readJsonText and readJsonFile read.
inline constexpr std::size_t MAX_JSON_BYTES = std::size_t{64} << 20;

/// Parses one JSON document. Integers that fit 32 bits become Int, other numbers Float; object field order is kept.
/// Throws core::Error "<sourceName>: line L, column C: <what>" on malformed text.
[[nodiscard]] Dynamic parseJson(std::string_view text, std::string_view sourceName);
/// The bytes of a file; a missing, unreadable or too large file, or a folder, throws core::Error naming it.
[[nodiscard]] std::string readJsonText(const std::string& path);
/// Reads and parses a file; a missing file throws core::Error naming it.
[[nodiscard]] Dynamic readJsonFile(const std::string& path);
/// Compact JSON text; functions are written as null, NaN and infinities as null.
[[nodiscard]] std::string toJson(const Dynamic& value);
} // namespace core
