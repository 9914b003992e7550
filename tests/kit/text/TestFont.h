// A tiny TrueType font built in memory for the text tests: square glyphs with round numbers, so
// advances, line heights and covered pixels can be worked out by hand. It has no typographic quotes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testfont
{
// Font units per em; at size 10 one pixel is 100 units.
constexpr int UNITS_PER_EM = 1000;
constexpr int ASCENDER = 800;
constexpr int DESCENDER = 200;

// The glyphs, as (code point, advance, ink box x0 y0 x1 y1 in font units above the baseline):
//   .notdef  500  (100, 0)-(400, 600)
//   ' '      250  no ink
//   'a'      500  (0, 0)-(500, 500)
//   'b'      600  (100, 0)-(500, 700)
//   'W'     1000  (0, 0)-(1000, 800)
//   '\''     300  (100, 500)-(200, 800)
//   '"'      400  (100, 500)-(300, 800)
//   '-'      300  (0, 200)-(300, 300)
// The underline sits 100 units below the baseline and is 50 thick (the post table's values).
struct Box
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // font units, -32768..32767, a side at most 32767 long
};

struct Options
{
    std::string family = "Marrowick Test";
    std::string style = "Small"; // full name: family, blank, style
    bool bold = false;
    bool italic = false;
    // The glyphs keep their units, so a smaller em makes every one of them larger.
    int unitsPerEm = UNITS_PER_EM;
    // The missing-glyph box's advance (0..65535) and ink, for a font whose box is out of all measure.
    int missingAdvance = 500;
    Box missingBox{100, 0, 400, 600};
    // When not 0, a strike of colour pictures (sbix) at this many pixels an em: 'a' and the missing-glyph box
    // draw as a black square PNG of strikeSide pixels, standing on the baseline.
    int strikePpem = 0;
    int strikeSide = 0;
    // When not 0, a second such strike.
    int secondStrikePpem = 0;
    int secondStrikeSide = 0;
    // Strikes of embedded bitmaps (EBLC and EBDT) of 'a' alone, each 4 x 3 px standing on the baseline, in grey
    // levels of none, a third, two thirds and full, written in the strike's bits a pixel (1, 2, 4 or 8; one bit
    // draws every level past none as full):
    //   full   full   full  full
    //   third  third  2/3   2/3
    //   full   none   none  full
    struct GreyStrike
    {
        int ppem = 0;
        int bitDepth = 8;
        int advance = 5; // pixels
    };
    std::vector<GreyStrike> greyStrikes{};
    // Without glyf and loca: a face of its strikes alone.
    bool bitmapOnly = false;
};

/// The bytes of a TrueType font with the glyphs above.
[[nodiscard]] std::vector<std::uint8_t> build(const Options& options = {});
/// Writes build(options) to a file and returns its path (under the test's temporary folder).
[[nodiscard]] std::string writeFile(const std::string& fileName, const Options& options = {});

// A font the game ships, as installed by scripts/setup: the game embeds its bytes as its sans-serif face, and it
// is the system's fallback face. 2048 units an em.
inline const std::string SHIPPED_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Where the fields the damaged fonts change lie in their tables.
constexpr std::size_t HEAD_UNITS_PER_EM = 18;
constexpr std::size_t HHEA_ASCENDER = 4;
constexpr std::size_t HHEA_DESCENDER = 6;
constexpr std::size_t HHEA_LINE_GAP = 8;

/// A file's bytes, read whole; empty when it cannot be read.
[[nodiscard]] std::vector<std::uint8_t> readFile(const std::string& path);
/// The font with the big-endian 16-bit field at offset into table tag ("head") set to value. The table checksums
/// are left as they were: the font reader does not check them.
[[nodiscard]] std::vector<std::uint8_t> patched(std::vector<std::uint8_t> font, const char* tag, std::size_t offset,
                                                int value);
/// The font with every advance of its hmtx table set to value.
[[nodiscard]] std::vector<std::uint8_t> withAdvances(std::vector<std::uint8_t> font, int value);

/// The font as the one font of a collection.
[[nodiscard]] std::vector<std::uint8_t> collectionOf(const std::vector<std::uint8_t>& font);
/// The font as a WOFF file, its tables stored uncompressed; the header claims totalSfntSize unpacked bytes when
/// that is not 0, else the true size.
[[nodiscard]] std::vector<std::uint8_t> woffOf(const std::vector<std::uint8_t>& font, std::uint32_t totalSfntSize = 0);

/// A shipped font damaged as a font far past the metrics bound is.
struct DamagedFont
{
    const char* label;
    std::vector<std::uint8_t> bytes;
};
/// SHIPPED_FONT with its em made 16 units (head.unitsPerEm 2048 -> 16, two bytes), and the same with every
/// advance 65535 and the ascender and descender at 32767 and -32767 as well.
[[nodiscard]] std::vector<DamagedFont> damagedFonts();
} // namespace testfont
