// Bitmap-only fonts made in the tests: one strike of glyphs drawn as rows of '#' and '.', written as BDF text or
// as PCF bytes, gzip-compressed as the gzip tool does it (its header carries a time) or LZW-compressed.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace testfont
{
struct BitmapGlyph
{
    char32_t codePoint = 0;
    int advance = 0; // pixels
    int left = 0;    // the first column's distance right of the pen
    int top = 0;     // rows from the first row down to the baseline
    int width = 0;
    int height = 0;
    // One string a row of '#' (ink) and '.'; empty for a glyph solid all over.
    std::vector<std::string> rows;
};

struct BitmapFont
{
    int pixelSize = 12; // the strike's em
    int ascent = 10;
    int descent = 2;
    // What the glyphs' codes are: Unicode's, or those of another encoding ("ISO8859", "2").
    std::string registry = "ISO10646";
    std::string encoding = "1";
    std::vector<BitmapGlyph> glyphs; // each code point a code of the encoding
};

/// A 12 px strike of two glyphs: 'a', a 4 x 6 block on the baseline with a hole, and 'b', 2 x 8 reaching 2 rows
/// below it, each 6 px wide.
[[nodiscard]] BitmapFont smallStrike();
/// A strike of pixelSize px whose letters A-Z and a-z (the first count of them) are solid squares of the em.
[[nodiscard]] BitmapFont solidLetters(int pixelSize, int count);

[[nodiscard]] std::string bdf(const BitmapFont& font);
/// The font as a Windows FNT file (version 2) of the charset given: its codes are single bytes, its glyphs set no
/// bearing left of the pen, and its registry is left unread.
[[nodiscard]] std::vector<std::uint8_t> fnt(const BitmapFont& font, int charset);
/// Feeds the PCF file to sink piece by piece: a large strike is never held whole.
void writePcf(const BitmapFont& font, const std::function<void(std::span<const std::uint8_t>)>& sink);
[[nodiscard]] std::vector<std::uint8_t> pcf(const BitmapFont& font);
/// The font's PCF, gzip-compressed with a time in its header.
[[nodiscard]] std::vector<std::uint8_t> gzippedPcf(const BitmapFont& font);
[[nodiscard]] std::vector<std::uint8_t> gzipped(std::span<const std::uint8_t> bytes);
/// The bytes compressed as the compress tool does (LZW, a ".Z" file).
[[nodiscard]] std::vector<std::uint8_t> lzwCompressed(std::span<const std::uint8_t> bytes);
} // namespace testfont
