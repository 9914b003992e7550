// UTF-8 to code points and back, for text layout. Malformed bytes read as U+FFFD, one per byte.
#pragma once
#include <string>
#include <string_view>

namespace kit
{
/// The code points of UTF-8 text; each byte of a malformed sequence gives one U+FFFD.
[[nodiscard]] std::u32string decodeUtf8(std::string_view text);
/// UTF-8 of code points; surrogates and values past U+10FFFF are written as U+FFFD.
[[nodiscard]] std::string encodeUtf8(std::u32string_view codePoints);
} // namespace kit
