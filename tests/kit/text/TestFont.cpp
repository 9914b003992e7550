#include "kit/text/TestFont.h"

#include "kit/text/FontWriter.h"

#include "support/TempFolder.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace testfont
{
namespace
{
struct GlyphSpec
{
    char32_t codePoint; // 0 for .notdef
    int advance;
    std::optional<Box> box;
};

const GlyphSpec GLYPHS[] = {
    {0, 500, Box{100, 0, 400, 600}},      {U' ', 250, std::nullopt},          {U'a', 500, Box{0, 0, 500, 500}},
    {U'b', 600, Box{100, 0, 500, 700}},   {U'W', 1000, Box{0, 0, 1000, 800}}, {U'\'', 300, Box{100, 500, 200, 800}},
    {U'"', 400, Box{100, 500, 300, 800}}, {U'-', 300, Box{0, 200, 300, 300}},
};
constexpr std::size_t GLYPH_A = 2;

// The glyphs as the options shape them: the missing-glyph box may be replaced.
std::vector<GlyphSpec> glyphsOf(const Options& options)
{
    std::vector<GlyphSpec> glyphs(std::begin(GLYPHS), std::end(GLYPHS));
    glyphs[0].advance = options.missingAdvance;
    glyphs[0].box = options.missingBox;
    return glyphs;
}

std::uint32_t checksum(const std::vector<std::uint8_t>& data)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4)
    {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < data.size() ? data[i + k] : 0u);
        sum += word;
    }
    return sum;
}

int numGlyphs()
{
    return static_cast<int>(std::size(GLYPHS));
}

std::vector<std::uint8_t> head(const Options& options)
{
    Writer w;
    w.u32(0x00010000);
    w.u32(0x00010000);
    w.u32(0);          // checkSumAdjustment, left 0
    w.u32(0x5F0F3CF5); // magic
    w.u16(0x000B);
    w.u16(options.unitsPerEm);
    w.zeros(16); // created, modified
    w.u16(0);
    w.u16(0);
    w.u16(1000);
    w.u16(800);
    w.u16((options.bold ? 1 : 0) | (options.italic ? 2 : 0)); // macStyle
    w.u16(8);                                                 // lowestRecPPEM
    w.u16(2);
    w.u16(1); // long loca offsets
    w.u16(0);
    return w.bytes;
}

std::vector<std::uint8_t> hhea()
{
    Writer w;
    w.u32(0x00010000);
    w.u16(ASCENDER);
    w.u16(-DESCENDER & 0xFFFF);
    w.u16(0); // line gap
    w.u16(1000);
    w.u16(0);
    w.u16(0);
    w.u16(1000);
    w.u16(1); // caret slope rise
    w.u16(0);
    w.u16(0);
    w.zeros(8);
    w.u16(0);
    w.u16(numGlyphs());
    return w.bytes;
}

std::vector<std::uint8_t> maxp()
{
    Writer w;
    w.u32(0x00010000);
    w.u16(numGlyphs());
    w.u16(4); // max points
    w.u16(1); // max contours
    w.u16(0);
    w.u16(0);
    w.u16(2); // max zones
    w.zeros(18);
    return w.bytes;
}

std::vector<std::uint8_t> hmtx(const std::vector<GlyphSpec>& glyphs)
{
    Writer w;
    for (const GlyphSpec& g : glyphs)
    {
        w.u16(g.advance);
        w.u16(g.box ? g.box->x0 : 0);
    }
    return w.bytes;
}

std::vector<std::uint8_t> cmap()
{
    std::map<char32_t, int> mapped;
    for (int i = 1; i < numGlyphs(); ++i)
        mapped[GLYPHS[i].codePoint] = i;
    const int segments = static_cast<int>(mapped.size()) + 1;
    int searchRange = 2;
    int entrySelector = 0;
    while (searchRange * 2 <= segments * 2)
    {
        searchRange *= 2;
        ++entrySelector;
    }
    Writer w;
    w.u16(0);
    w.u16(1);
    w.u16(3); // Windows
    w.u16(1); // Unicode BMP
    w.u32(12);
    w.u16(4); // format
    w.u16(16 + 8 * segments);
    w.u16(0);
    w.u16(segments * 2);
    w.u16(searchRange);
    w.u16(entrySelector);
    w.u16(segments * 2 - searchRange);
    for (const auto& [code, glyph] : mapped)
        w.u16(static_cast<int>(code));
    w.u16(0xFFFF);
    w.u16(0);
    for (const auto& [code, glyph] : mapped)
        w.u16(static_cast<int>(code));
    w.u16(0xFFFF);
    for (const auto& [code, glyph] : mapped)
        w.u16((glyph - static_cast<int>(code)) & 0xFFFF);
    w.u16(1);
    for (int i = 0; i < segments; ++i)
        w.u16(0);
    return w.bytes;
}

void glyf(const std::vector<GlyphSpec>& specs, std::vector<std::uint8_t>& glyfTable,
          std::vector<std::uint8_t>& locaTable)
{
    Writer glyphs;
    Writer loca;
    for (const GlyphSpec& g : specs)
    {
        loca.u32(static_cast<std::uint32_t>(glyphs.bytes.size()));
        if (!g.box)
            continue;
        const Box& b = *g.box;
        glyphs.u16(1);
        glyphs.u16(b.x0);
        glyphs.u16(b.y0);
        glyphs.u16(b.x1);
        glyphs.u16(b.y1);
        glyphs.u16(3); // last point of the one contour
        glyphs.u16(0); // no instructions
        for (int i = 0; i < 4; ++i)
            glyphs.u8(0x01); // on the curve, 16-bit deltas
        // Clockwise with y up: (x0,y0) (x0,y1) (x1,y1) (x1,y0), as deltas.
        const int xs[] = {b.x0, 0, b.x1 - b.x0, 0};
        const int ys[] = {b.y0, b.y1 - b.y0, 0, b.y0 - b.y1};
        for (int x : xs)
            glyphs.u16(x & 0xFFFF);
        for (int y : ys)
            glyphs.u16(y & 0xFFFF);
        glyphs.pad4();
    }
    loca.u32(static_cast<std::uint32_t>(glyphs.bytes.size()));
    glyfTable = glyphs.bytes;
    locaTable = loca.bytes;
}

std::vector<std::uint8_t> name(const Options& options)
{
    const std::string full = options.family + " " + options.style;
    const std::string* strings[] = {&options.family, &options.style, &full};
    const int ids[] = {1, 2, 4};
    Writer w;
    w.u16(0);
    w.u16(3);
    w.u16(6 + 12 * 3);
    int offset = 0;
    for (int i = 0; i < 3; ++i)
    {
        w.u16(3);
        w.u16(1);
        w.u16(0x409);
        w.u16(ids[i]);
        w.u16(static_cast<int>(strings[i]->size() * 2));
        w.u16(offset);
        offset += static_cast<int>(strings[i]->size() * 2);
    }
    for (const std::string* s : strings)
        w.utf16(*s);
    return w.bytes;
}

std::vector<std::uint8_t> post()
{
    Writer w;
    w.u32(0x00030000);
    w.u32(0);             // italic angle
    w.u16(-100 & 0xFFFF); // underline position
    w.u16(50);            // underline thickness
    w.zeros(20);
    return w.bytes;
}

// A black square of side x side pixels: one-bit grey rows of zeros, each after its filter byte.
std::vector<std::uint8_t> blackSquarePng(int side)
{
    const auto rowBytes = 1 + (static_cast<std::size_t>(side) + 7) / 8;
    const std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(side), 0);
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);

    Writer w;
    for (const int b : {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}) // \x89 P N G \r \n \x1A \n
        w.u8(b);
    const auto chunk = [&w](const char* tag, const std::vector<std::uint8_t>& data)
    {
        w.u32(static_cast<std::uint32_t>(data.size()));
        const std::size_t start = w.bytes.size();
        w.tag(tag);
        w.bytes.insert(w.bytes.end(), data.begin(), data.end());
        w.u32(static_cast<std::uint32_t>(crc32(0, w.bytes.data() + start, static_cast<uInt>(w.bytes.size() - start))));
    };
    Writer header;
    header.u32(static_cast<std::uint32_t>(side));
    header.u32(static_cast<std::uint32_t>(side));
    for (const int b : {1, 0, 0, 0, 0}) // one bit, grey, deflate, no filter choice, not interlaced
        header.u8(b);
    chunk("IHDR", header.bytes);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return w.bytes;
}

// A strike of pictures, and a second one when asked: the missing-glyph box and 'a' draw as the black square, the
// others have none.
std::vector<std::uint8_t> sbix(const Options& options)
{
    std::vector<std::pair<int, int>> strikes = {{options.strikePpem, options.strikeSide}};
    if (options.secondStrikePpem > 0)
        strikes.emplace_back(options.secondStrikePpem, options.secondStrikeSide);
    const auto hasPicture = [](std::size_t glyph) { return glyph == 0 || glyph == GLYPH_A; };
    Writer w;
    w.u16(1); // version
    w.u16(1); // flags
    w.u32(static_cast<std::uint32_t>(strikes.size()));
    std::vector<Writer> bodies;
    for (const auto& [ppem, side] : strikes)
    {
        const std::vector<std::uint8_t> png = blackSquarePng(side);
        Writer strike;
        strike.u16(ppem);
        strike.u16(72);
        // Where each glyph's picture starts, from the strike's start, and where the last one ends.
        auto at = static_cast<std::uint32_t>(4 + 4 * (std::size(GLYPHS) + 1));
        for (std::size_t i = 0; i <= std::size(GLYPHS); ++i)
        {
            strike.u32(at);
            if (i < std::size(GLYPHS) && hasPicture(i))
                at += static_cast<std::uint32_t>(8 + png.size());
        }
        for (std::size_t i = 0; i < std::size(GLYPHS); ++i)
            if (hasPicture(i))
            {
                strike.u32(0); // origin offset x and y: the picture stands on the baseline at the pen
                strike.tag("png ");
                strike.bytes.insert(strike.bytes.end(), png.begin(), png.end());
            }
        bodies.push_back(std::move(strike));
    }
    // Each strike's offset from the table's start, the strikes right after them.
    auto at = static_cast<std::uint32_t>(8 + 4 * strikes.size());
    for (const auto& body : bodies)
    {
        w.u32(at);
        at += static_cast<std::uint32_t>(body.bytes.size());
    }
    for (const auto& body : bodies)
        w.bytes.insert(w.bytes.end(), body.bytes.begin(), body.bytes.end());
    return w.bytes;
}
// The grey strikes' glyph, as levels of 3 (full).
constexpr int GREY_LEVELS[3][4] = {{3, 3, 3, 3}, {1, 1, 2, 2}, {3, 0, 0, 3}};

// EBLC and EBDT: one strike record a strike, each of one index subtable (format 1) of 'a' alone, whose image
// (format 1) is its small metrics and its rows, each padded to whole bytes.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> greyStrikes(const Options& options)
{
    constexpr int RECORD = 48;
    constexpr int INDEX = 8 + 8 + 8; // the subtable array's one entry, its header and two offsets
    const auto count = static_cast<int>(options.greyStrikes.size());
    Writer eblc;
    Writer ebdt;
    eblc.u32(0x00020000);
    eblc.u32(static_cast<std::uint32_t>(count));
    ebdt.u32(0x00020000);
    std::vector<std::uint32_t> imageAt;
    for (const auto& strike : options.greyStrikes)
    {
        imageAt.push_back(static_cast<std::uint32_t>(ebdt.bytes.size()));
        for (const int b : {3, 4, 0, 3, strike.advance}) // height, width, bearing x, bearing y, advance
            ebdt.u8(b);
        const int maximum = (1 << strike.bitDepth) - 1;
        for (const auto& levels : GREY_LEVELS)
        {
            std::uint32_t bits = 0;
            for (const int level : levels)
                bits = bits << strike.bitDepth | static_cast<std::uint32_t>(level * maximum / 3);
            const int rowBits = 4 * strike.bitDepth;
            const int rowBytes = (rowBits + 7) / 8;
            bits <<= rowBytes * 8 - rowBits;
            for (int i = rowBytes - 1; i >= 0; --i)
                ebdt.u8(static_cast<int>(bits >> (8 * i) & 0xFF));
        }
    }
    for (int i = 0; i < count; ++i)
    {
        const auto& strike = options.greyStrikes[static_cast<std::size_t>(i)];
        eblc.u32(static_cast<std::uint32_t>(8 + RECORD * count + INDEX * i));
        eblc.u32(INDEX);
        eblc.u32(1);
        eblc.u32(0); // colour reference
        for (int direction = 0; direction < 2; ++direction)
        {
            // Ascender, descender, widest, caret slope (upright) and offset, bearings, reaches; two pads.
            for (const int b : {strike.ppem * 4 / 5, -(strike.ppem / 5), 4, 1, 0, 0, 0, 0, 3, 0, 0, 0})
                eblc.u8(b & 0xFF);
        }
        eblc.u16(static_cast<int>(GLYPH_A));
        eblc.u16(static_cast<int>(GLYPH_A));
        for (const int b : {strike.ppem, strike.ppem, strike.bitDepth, 1}) // flags: horizontal
            eblc.u8(b);
    }
    for (int i = 0; i < count; ++i)
    {
        eblc.u16(static_cast<int>(GLYPH_A));
        eblc.u16(static_cast<int>(GLYPH_A));
        eblc.u32(8); // the subtable, right after the array
        eblc.u16(1);
        eblc.u16(1);
        eblc.u32(imageAt[static_cast<std::size_t>(i)]);
        const auto& strike = options.greyStrikes[static_cast<std::size_t>(i)];
        eblc.u32(0);
        eblc.u32(static_cast<std::uint32_t>(5 + 3 * ((4 * strike.bitDepth + 7) / 8)));
    }
    return {eblc.bytes, ebdt.bytes};
}
} // namespace

std::vector<std::uint8_t> build(const Options& options)
{
    const std::vector<GlyphSpec> glyphs = glyphsOf(options);
    std::vector<std::uint8_t> glyfTable, locaTable;
    glyf(glyphs, glyfTable, locaTable);
    // The directory lists tables sorted by tag.
    std::vector<std::pair<const char*, std::vector<std::uint8_t>>> tables = {
        {"cmap", cmap()},    {"glyf", glyfTable}, {"head", head(options)}, {"hhea", hhea()}, {"hmtx", hmtx(glyphs)},
        {"loca", locaTable}, {"maxp", maxp()},    {"name", name(options)}, {"post", post()},
    };
    if (options.strikePpem > 0)
        tables.emplace_back("sbix", sbix(options));
    if (options.bitmapOnly)
        std::erase_if(tables, [](const auto& table)
                      { return std::string_view(table.first) == "glyf" || std::string_view(table.first) == "loca"; });
    if (!options.greyStrikes.empty())
    {
        // Upper case sorts first.
        auto [eblc, ebdt] = greyStrikes(options);
        tables.insert(tables.begin(), {{"EBDT", std::move(ebdt)}, {"EBLC", std::move(eblc)}});
    }
    const int count = static_cast<int>(tables.size());
    Writer w;
    w.u32(0x00010000);
    w.u16(count);
    w.u16(128); // search range for 8 to 15 tables: 8 * 16
    w.u16(3);
    w.u16(count * 16 - 128);
    std::uint32_t offset = static_cast<std::uint32_t>(12 + 16 * count);
    for (const auto& [tag, data] : tables)
    {
        w.tag(tag);
        w.u32(checksum(data));
        w.u32(offset);
        w.u32(static_cast<std::uint32_t>(data.size()));
        offset += static_cast<std::uint32_t>((data.size() + 3) / 4 * 4);
    }
    for (const auto& [tag, data] : tables)
    {
        w.bytes.insert(w.bytes.end(), data.begin(), data.end());
        w.pad4();
    }
    return w.bytes;
}

std::string writeFile(const std::string& fileName, const Options& options)
{
    // One folder for the process: the path given back outlives the call.
    static const support::TempFolder folder("marrowick-polices-é-");
    const auto path = folder.path() / fileName;
    const auto bytes = build(options);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace
{
// Where the table of that tag starts in an sfnt file, and how long it is; 0 and 0 when the file has none.
std::pair<std::size_t, std::size_t> tableOf(const std::vector<std::uint8_t>& font, const char* tag)
{
    const auto be = [&font](std::size_t at, int bytes)
    {
        std::size_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | font.at(at + static_cast<std::size_t>(i));
        return value;
    };
    const std::size_t tables = be(4, 2);
    for (std::size_t i = 0; i < tables; ++i)
    {
        const std::size_t record = 12 + 16 * i;
        if (std::equal(tag, tag + 4, font.begin() + static_cast<std::ptrdiff_t>(record)))
            return {be(record + 8, 4), be(record + 12, 4)};
    }
    return {0, 0};
}

void put16(std::vector<std::uint8_t>& font, std::size_t at, int value)
{
    font.at(at) = static_cast<std::uint8_t>(value >> 8 & 0xFF);
    font.at(at + 1) = static_cast<std::uint8_t>(value & 0xFF);
}
} // namespace

std::vector<std::uint8_t> patched(std::vector<std::uint8_t> font, const char* tag, std::size_t offset, int value)
{
    put16(font, tableOf(font, tag).first + offset, value);
    return font;
}

std::vector<std::uint8_t> withAdvances(std::vector<std::uint8_t> font, int value)
{
    // hhea says how many (advance, bearing) pairs of 4 bytes hmtx opens with; the glyphs after them take the last
    // advance.
    const std::size_t hhea = tableOf(font, "hhea").first;
    const std::size_t metrics = std::size_t{font.at(hhea + 34)} << 8 | font.at(hhea + 35);
    const std::size_t hmtx = tableOf(font, "hmtx").first;
    for (std::size_t i = 0; i < metrics; ++i)
        put16(font, hmtx + 4 * i, value);
    return font;
}

std::vector<DamagedFont> damagedFonts()
{
    const std::vector<std::uint8_t> tinyEm = patched(readFile(SHIPPED_FONT), "head", HEAD_UNITS_PER_EM, 16);
    std::vector<std::uint8_t> huge = withAdvances(tinyEm, 65535);
    huge = patched(std::move(huge), "hhea", HHEA_ASCENDER, 32767);
    huge = patched(std::move(huge), "hhea", HHEA_DESCENDER, -32767);
    return {{"an em of 16 units", tinyEm}, {"an em of 16 units and huge advances and lines", huge}};
}
std::vector<std::uint8_t> collectionOf(const std::vector<std::uint8_t>& font)
{
    // The collection's header, then the font, whose tables now lie as far further on.
    constexpr std::uint32_t HEADER = 16;
    Writer w;
    w.tag("ttcf");
    w.u32(0x00010000);
    w.u32(1);
    w.u32(HEADER);
    std::vector<std::uint8_t> shifted = font;
    const std::size_t tables = std::size_t{font.at(4)} << 8 | font.at(5);
    for (std::size_t i = 0; i < tables; ++i)
    {
        const std::size_t at = 12 + 16 * i + 8;
        const std::uint32_t offset = std::uint32_t{font.at(at)} << 24 | std::uint32_t{font.at(at + 1)} << 16 |
                                     std::uint32_t{font.at(at + 2)} << 8 | font.at(at + 3);
        for (int b = 0; b < 4; ++b)
            shifted.at(at + static_cast<std::size_t>(b)) =
                static_cast<std::uint8_t>((offset + HEADER) >> (24 - 8 * b) & 0xFF);
    }
    w.bytes.insert(w.bytes.end(), shifted.begin(), shifted.end());
    return w.bytes;
}

std::vector<std::uint8_t> woffOf(const std::vector<std::uint8_t>& font, std::uint32_t totalSfntSize)
{
    // Each table stored as it is (its compressed length its own), in the sfnt's order, which is by tag.
    constexpr std::uint32_t HEADER = 44;
    const std::size_t tables = std::size_t{font.at(4)} << 8 | font.at(5);
    const auto be32 = [&font](std::size_t at)
    {
        return std::uint32_t{font.at(at)} << 24 | std::uint32_t{font.at(at + 1)} << 16 |
               std::uint32_t{font.at(at + 2)} << 8 | font.at(at + 3);
    };
    Writer data;
    Writer directory;
    std::uint32_t sfntSize = static_cast<std::uint32_t>(12 + 16 * tables);
    const auto dataStart = static_cast<std::uint32_t>(HEADER + 20 * tables);
    for (std::size_t i = 0; i < tables; ++i)
    {
        const std::size_t record = 12 + 16 * i;
        const std::uint32_t offset = be32(record + 8);
        const std::uint32_t length = be32(record + 12);
        directory.bytes.insert(directory.bytes.end(), font.begin() + static_cast<std::ptrdiff_t>(record),
                               font.begin() + static_cast<std::ptrdiff_t>(record + 4));
        directory.u32(dataStart + static_cast<std::uint32_t>(data.bytes.size()));
        directory.u32(length);
        directory.u32(length);
        directory.u32(be32(record + 4));
        data.bytes.insert(data.bytes.end(), font.begin() + offset, font.begin() + offset + length);
        data.pad4();
        sfntSize += (length + 3) / 4 * 4;
    }
    Writer w;
    w.tag("wOFF");
    w.u32(be32(0));
    w.u32(dataStart + static_cast<std::uint32_t>(data.bytes.size()));
    w.u16(static_cast<int>(tables));
    w.u16(0);
    w.u32(totalSfntSize != 0 ? totalSfntSize : sfntSize);
    w.u16(1);
    w.u16(0);
    w.zeros(20); // no metadata, no private block
    w.bytes.insert(w.bytes.end(), directory.bytes.begin(), directory.bytes.end());
    w.bytes.insert(w.bytes.end(), data.bytes.begin(), data.bytes.end());
    return w.bytes;
}
} // namespace testfont
