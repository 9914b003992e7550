/*
 * Turns one BitmapFont into the bytes of a font file, as BDF text, a Windows FNT or a PCF, and
 * wraps bytes in gzip or LZW form. The PCF is assembled by writePcf, which builds its tables
 * first, because the directory at the front needs their sizes, and then hands the pieces in file
 * order to a sink. pcf gathers those pieces as they are and gzippedPcf compresses them as they
 * come. Offsets in the PCF and FNT are computed before the parts they point at are appended, so a
 * change to a part's size or order has to be matched in that arithmetic.
 */
#include "kit/text/TestBitmapFont.h"

#include "kit/text/FontWriter.h"

#include <zlib.h>

#include <map>
#include <sstream>
#include <stdexcept>

namespace testfont
{
namespace
{
// PCF table types, and the format of every table written: bytes and bits most significant first, rows padded to
// whole bytes.
constexpr int PROPERTIES = 1 << 0;
constexpr int ACCELERATORS = 1 << 1;
constexpr int METRICS = 1 << 2;
constexpr int BITMAPS = 1 << 3;
constexpr int ENCODINGS = 1 << 5;
constexpr int FORMAT = 4 | 8;

// Empty rows count as solid and are tested first, before any indexing. Otherwise x and y are not
// checked, so they must lie within width and height, and rows must hold that many strings and
// characters.
bool inked(const BitmapGlyph& glyph, int x, int y)
{
    return glyph.rows.empty() || glyph.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#';
}

// Rounds up to whole bytes: a width of 8 takes 1 byte, 9 takes 2.
std::size_t rowBytes(const BitmapGlyph& glyph)
{
    return static_cast<std::size_t>(glyph.width + 7) / 8;
}

// The leftmost pixel is the top bit of the first byte and unused low bits stay 0, so "#..#"
// becomes 0x90.
std::vector<std::uint8_t> rowOf(const BitmapGlyph& glyph, int y)
{
    std::vector<std::uint8_t> row(rowBytes(glyph), 0);
    for (int x = 0; x < glyph.width; ++x)
        if (inked(glyph, x, y))
            row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    return row;
}

// Left and right bearing, advance, ascent, descent, attributes.
void metric(Writer& out, const BitmapGlyph& g)
{
    out.u16(g.left);
    // The right bearing is measured from the pen, not from the left edge of the ink.
    out.u16(g.left + g.width);
    out.u16(g.advance);
    out.u16(g.top);
    // Rows below the baseline: a glyph 8 high with a top of 6 has a descent of 2. A negative value
    // goes out as 16-bit two's complement.
    out.u16(g.height - g.top);
    out.u16(0);
}

Writer properties(const BitmapFont& font)
{
    const std::pair<std::string, int> numbers[] = {
        {"PIXEL_SIZE", font.pixelSize}, {"FONT_ASCENT", font.ascent}, {"FONT_DESCENT", font.descent}};
    const std::pair<std::string, std::string> strings[] = {
        {"FAMILY_NAME", "Marrowick Strike"}, {"CHARSET_REGISTRY", font.registry}, {"CHARSET_ENCODING", font.encoding}};
    // Names and string values gather here, each ended by a zero byte, while the records in out
    // refer to them by offset into this pool.
    Writer pool;
    Writer out;
    // A PCF table's format word is little-endian whatever the format says, since a reader needs it
    // to learn the byte order of the rest.
    out.le32(FORMAT);
    out.u32(std::size(numbers) + std::size(strings));
    for (const auto& [name, value] : numbers)
    {
        out.u32(static_cast<std::uint32_t>(pool.bytes.size()));
        pool.text(name + '\0');
        out.u8(0);
        out.u32(static_cast<std::uint32_t>(value));
    }
    for (const auto& [name, value] : strings)
    {
        // The offset is taken before the text is added, so it points at the text's start.
        // FAMILY_NAME begins at 36, after 11, 12 and 13 bytes of number names, and its value at
        // 48.
        out.u32(static_cast<std::uint32_t>(pool.bytes.size()));
        pool.text(name + '\0');
        out.u8(1);
        out.u32(static_cast<std::uint32_t>(pool.bytes.size()));
        pool.text(value + '\0');
    }
    // Six records of 9 bytes after an 8-byte head end at 62, so two zeros bring the pool's size
    // field to 64.
    out.pad4();
    out.u32(static_cast<std::uint32_t>(pool.bytes.size()));
    out.bytes.insert(out.bytes.end(), pool.bytes.begin(), pool.bytes.end());
    return out;
}

Writer accelerators(const BitmapFont& font)
{
    // Starting the bounds from a real glyph means the font must have at least one.
    BitmapGlyph least = font.glyphs.front();
    BitmapGlyph most = font.glyphs.front();
    for (const auto& g : font.glyphs)
    {
        least.advance = std::min(least.advance, g.advance);
        most.advance = std::max(most.advance, g.advance);
        most.width = std::max(most.width, g.width);
        most.height = std::max(most.height, g.height);
        most.top = std::max(most.top, g.top);
    }
    Writer out;
    out.le32(FORMAT);
    // Seven flags and a pad byte, all clear: no special property, such as constant width, is
    // claimed for the glyphs.
    for (int flag = 0; flag < 8; ++flag)
        out.u8(0);
    out.u32(static_cast<std::uint32_t>(font.ascent));
    out.u32(static_cast<std::uint32_t>(font.descent));
    out.u32(0);
    metric(out, least);
    metric(out, most);
    return out;
}

// Records follow the order of font.glyphs. The bitmap offsets and the indexes in encodings rely on
// that same order.
Writer metrics(const BitmapFont& font)
{
    Writer out;
    out.le32(FORMAT);
    out.u32(static_cast<std::uint32_t>(font.glyphs.size()));
    for (const auto& g : font.glyphs)
        metric(out, g);
    return out;
}

// The bitmaps table's head; the rows follow it.
Writer bitmapsHead(const BitmapFont& font, std::uint32_t& rowsSize)
{
    Writer out;
    out.le32(FORMAT);
    out.u32(static_cast<std::uint32_t>(font.glyphs.size()));
    rowsSize = 0;
    for (const auto& g : font.glyphs)
    {
        // The running total is the glyph's offset before its own rows are added. In smallStrike
        // 'a' is at 0 with 6 bytes and 'b' at 6 with 8, leaving rowsSize at 14 for the caller.
        out.u32(rowsSize);
        rowsSize += static_cast<std::uint32_t>(rowBytes(g) * static_cast<std::size_t>(g.height));
    }
    // The rows' size at each padding; only whole bytes are written, and read.
    for (int pad = 0; pad < 4; ++pad)
        out.u32(rowsSize);
    return out;
}

// A code of two bytes is a row (its first) and a column; a code of one byte lies in row 0.
Writer encodings(const BitmapFont& font)
{
    // The limits start reversed so that the first glyph sets them. Codes must fit in two bytes:
    // 0x2460 is row 0x24, column 0x60.
    int firstColumn = 0xFF, lastColumn = 0, firstRow = 0xFF, lastRow = 0;
    for (const auto& g : font.glyphs)
    {
        firstColumn = std::min(firstColumn, static_cast<int>(g.codePoint & 0xFF));
        lastColumn = std::max(lastColumn, static_cast<int>(g.codePoint & 0xFF));
        firstRow = std::min(firstRow, static_cast<int>(g.codePoint >> 8));
        lastRow = std::max(lastRow, static_cast<int>(g.codePoint >> 8));
    }
    Writer out;
    out.le32(FORMAT);
    out.u16(firstColumn);
    out.u16(lastColumn);
    out.u16(firstRow);
    out.u16(lastRow);
    out.u16(0); // the default character
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
        {
            // The table covers the full rectangle of rows and columns, and 0xFFFF marks a code
            // with no glyph. If two glyphs share a code, the later one wins.
            int index = 0xFFFF;
            for (std::size_t i = 0; i < font.glyphs.size(); ++i)
                if (font.glyphs[i].codePoint == static_cast<char32_t>(row << 8 | column))
                    index = static_cast<int>(i);
            out.u16(index);
        }
    return out;
}
} // namespace

BitmapFont smallStrike()
{
    BitmapFont font;
    // The values run code, advance, left, top, width, height, rows. The font's own sizes stay at
    // their defaults: 12 px, 10 above the baseline and 2 below.
    font.glyphs.push_back({U'a', 6, 0, 6, 4, 6, {"####", "####", "#..#", "#..#", "####", "####"}});
    font.glyphs.push_back({U'b', 6, 1, 6, 2, 8, {}});
    return font;
}

BitmapFont solidLetters(int pixelSize, int count)
{
    BitmapFont font;
    font.pixelSize = pixelSize;
    // Integer division rounds the ascent down and the descent takes the remainder, so the two add
    // up to pixelSize: 12 gives 9 and 3.
    font.ascent = pixelSize * 4 / 5;
    font.descent = pixelSize - font.ascent;
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int i = 0; i < count; ++i)
        font.glyphs.push_back({static_cast<char32_t>(letters.at(static_cast<std::size_t>(i))),
                               pixelSize,
                               0,
                               font.ascent,
                               pixelSize,
                               pixelSize,
                               {}});
    return font;
}

std::string bdf(const BitmapFont& font)
{
    std::ostringstream out;
    // The number after STARTPROPERTIES must equal the properties listed before ENDPROPERTIES.
    out << "STARTFONT 2.1\nFONT -marrowick-strike-medium-r-normal--" << font.pixelSize << "-" << font.pixelSize * 10
        << "-75-75-c-60-" << font.registry << "-" << font.encoding << "\nSIZE " << font.pixelSize
        << " 75 75\nFONTBOUNDINGBOX " << font.pixelSize << ' ' << font.ascent + font.descent << " 0 " << -font.descent
        << "\nSTARTPROPERTIES 5\nFONT_ASCENT " << font.ascent << "\nFONT_DESCENT " << font.descent << "\nPIXEL_SIZE "
        << font.pixelSize << "\nCHARSET_REGISTRY \"" << font.registry << "\"\nCHARSET_ENCODING \"" << font.encoding
        << "\"\nENDPROPERTIES\nCHARS " << font.glyphs.size() << '\n';
    for (const auto& g : font.glyphs)
    {
        // std::hex stays in force on the stream, so std::dec has to follow the name: 'a' is U+61
        // but ENCODING 97. The last BBX number is the bottom edge relative to the baseline, -2 for
        // a glyph 8 high with a top of 6.
        out << "STARTCHAR U+" << std::hex << static_cast<unsigned>(g.codePoint) << std::dec << "\nENCODING "
            << static_cast<unsigned>(g.codePoint) << "\nSWIDTH 500 0\nDWIDTH " << g.advance << " 0\nBBX " << g.width
            << ' ' << g.height << ' ' << g.left << ' ' << g.top - g.height << "\nBITMAP\n";
        for (int y = 0; y < g.height; ++y)
        {
            for (const std::uint8_t byte : rowOf(g, y))
            {
                static const char HEX[] = "0123456789ABCDEF";
                out << HEX[byte >> 4] << HEX[byte & 15];
            }
            out << '\n';
        }
        out << "ENDCHAR\n";
    }
    out << "ENDFONT\n";
    return out.str();
}

std::vector<std::uint8_t> fnt(const BitmapFont& font, int charset)
{
    // The sum of the header fields written below, from the version to the last single zero byte.
    // Adding or resizing a field means changing this, or the offsets to the bits and the name go
    // astray.
    constexpr int HEADER = 118;
    // FNT numbers are little-endian, while Writer's u16 puts the high byte first.
    const auto little16 = [](Writer& out, int v)
    {
        out.u8(v & 0xFF);
        out.u8(v >> 8 & 0xFF);
    };
    int first = 0xFF, last = 0;
    for (const auto& g : font.glyphs)
    {
        first = std::min(first, static_cast<int>(g.codePoint));
        last = std::max(last, static_cast<int>(g.codePoint));
    }
    const int height = font.ascent + font.descent;
    // A character the font lacks is a blank column a pixel wide.
    const auto glyphAt = [&font](int code) -> const BitmapGlyph*
    {
        for (const auto& g : font.glyphs)
            if (static_cast<int>(g.codePoint) == code)
                return &g;
        return nullptr;
    };
    // The characters' table, then each one's bits: a strip of 8 columns at a time, its rows top to bottom.
    const int count = last - first + 1;
    Writer table;
    Writer bits;
    // Where the bits begin in the file, past one 4-byte entry per code and one extra. For
    // smallStrike that is 118 + 4 * 3 = 130.
    const int bitsAt = HEADER + 4 * (count + 1);
    // The pass at last + 1 writes the closing entry, a blank column that belongs to no code.
    for (int code = first; code <= last + 1; ++code)
    {
        const BitmapGlyph* g = code <= last ? glyphAt(code) : nullptr;
        const int width = g != nullptr ? g->width : 1;
        little16(table, width);
        // The offset counts from the start of the file and has 16 bits, so the strike must be
        // small enough for the bits to start below 65536.
        little16(table, bitsAt + static_cast<int>(bits.bytes.size()));
        for (int strip = 0; strip < (width + 7) / 8; ++strip)
            for (int row = 0; row < height; ++row)
            {
                int byte = 0;
                // Turns a row of the full-height cell into a row of the glyph. With an ascent of
                // 10 and a top of 6, cell row 4 is glyph row 0; rows outside the glyph stay blank.
                const int y = row - (font.ascent - (g != nullptr ? g->top : 0));
                for (int x = strip * 8; x < std::min(width, strip * 8 + 8); ++x)
                    if (g != nullptr && y >= 0 && y < g->height && inked(*g, x, y))
                        byte |= 0x80 >> (x % 8);
                bits.u8(byte);
            }
    }
    const std::string name = "Marrowick Strike";
    const auto size = static_cast<std::uint32_t>(bitsAt + static_cast<int>(bits.bytes.size() + name.size() + 1));
    Writer out;
    little16(out, 0x0200);
    out.le32(size);
    out.zeros(60);    // copyright
    little16(out, 0); // a raster font
    // Pixels to points at the 96 dpi given next: 12 px is 9 points.
    little16(out, font.pixelSize * 72 / 96);
    little16(out, 96);
    little16(out, 96);
    little16(out, font.ascent);
    little16(out, 0); // internal leading
    little16(out, 0); // external leading
    out.zeros(3);     // italic, underline, struck out
    little16(out, 400);
    out.u8(charset);
    little16(out, 0); // each character its own width
    little16(out, height);
    out.u8(0);
    little16(out, font.glyphs.front().width);
    little16(out, font.glyphs.front().width);
    out.u8(first);
    out.u8(last);
    out.u8(0); // the default character, from the first
    out.u8(0); // the break character
    little16(out, 0);
    out.le32(0); // no device name
    // The name's offset, found by counting back from the end of the file, so the name must stay
    // the last thing written.
    out.le32(size - static_cast<std::uint32_t>(name.size() + 1));
    out.le32(0);
    out.le32(static_cast<std::uint32_t>(bitsAt));
    out.u8(0);
    out.bytes.insert(out.bytes.end(), table.bytes.begin(), table.bytes.end());
    out.bytes.insert(out.bytes.end(), bits.bytes.begin(), bits.bytes.end());
    out.text(name + '\0');
    return out.bytes;
}

void writePcf(const BitmapFont& font, const std::function<void(std::span<const std::uint8_t>)>& sink)
{
    std::uint32_t rowsSize = 0;
    // This call also sets rowsSize, which the sizes below need.
    const Writer head = bitmapsHead(font, rowsSize);
    Writer tables[] = {properties(font), accelerators(font), metrics(font), head, encodings(font)};
    // Runs parallel to tables: entry i names the type of table i, so both must be reordered
    // together.
    const int types[] = {PROPERTIES, ACCELERATORS, METRICS, BITMAPS, ENCODINGS};
    std::uint32_t sizes[5];
    for (std::size_t i = 0; i < 5; ++i)
        sizes[i] = static_cast<std::uint32_t>(tables[i].bytes.size()) + (types[i] == BITMAPS ? rowsSize : 0);

    Writer toc;
    // An octal escape ends at the first non-octal character, so this is byte 1 followed by "fcp".
    toc.text("\1fcp");
    toc.le32(5);
    // The first table starts after the 8-byte head and five directory entries of 16 bytes, at 88.
    std::uint32_t offset = 8 + 5 * 16;
    for (std::size_t i = 0; i < 5; ++i)
    {
        toc.le32(static_cast<std::uint32_t>(types[i]));
        toc.le32(FORMAT);
        toc.le32(sizes[i]);
        toc.le32(offset);
        // Sizes are recorded unpadded but offsets advance to a multiple of 4, which the zeros sent
        // after each table must match. A size of 46 moves the offset by 48.
        offset += (sizes[i] + 3) / 4 * 4;
    }
    sink(toc.bytes);
    for (std::size_t i = 0; i < 5; ++i)
    {
        sink(tables[i].bytes);
        if (types[i] == BITMAPS)
            for (const auto& g : font.glyphs)
            {
                std::vector<std::uint8_t> row;
                for (int y = 0; y < g.height; ++y)
                {
                    // The rows of a solid glyph are all alike, so one is built and sent height
                    // times.
                    if (y == 0 || !g.rows.empty())
                        row = rowOf(g, y);
                    sink(row);
                }
            }
        static const std::uint8_t ZEROS[3] = {};
        // The outer remainder turns 4 into 0 for a table already aligned. The sink then gets an
        // empty span, so it has to accept one.
        sink(std::span(ZEROS, (4 - sizes[i] % 4) % 4));
    }
}

std::vector<std::uint8_t> pcf(const BitmapFont& font)
{
    std::vector<std::uint8_t> out;
    writePcf(font, [&out](std::span<const std::uint8_t> piece) { out.insert(out.end(), piece.begin(), piece.end()); });
    return out;
}

namespace
{
// A gzip stream over zlib. Pieces go to add in order, and the last call must pass Z_FINISH; only
// then is out a complete file. It can't be copied, because zlib's state refers back to this very
// z_stream and is freed once, in the destructor.
class Gzip
{
public:
    Gzip()
    {
        // Window bits of 15 are the largest, and adding 16 asks zlib for a gzip wrapper instead of
        // its own. If this throws, the destructor doesn't run, so deflateEnd is not called on a
        // stream that never opened.
        if (deflateInit2(&_stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2");
        _header.time = 1700000000; // as the gzip tool stamps a file
        _header.os = 3;
        // zlib keeps the pointer and reads the header during later deflate calls, which is why
        // _header is a member and not a local. The call has to come after deflateInit2 and before
        // the first deflate.
        deflateSetHeader(&_stream, &_header);
    }
    ~Gzip() { deflateEnd(&_stream); }
    Gzip(const Gzip&) = delete;
    Gzip& operator=(const Gzip&) = delete;

    void add(std::span<const std::uint8_t> piece, int flush = Z_NO_FLUSH)
    {
        // zlib's input pointer isn't const by default, but deflate only reads through it.
        _stream.next_in = const_cast<Bytef*>(piece.data());
        _stream.avail_in = static_cast<uInt>(piece.size());
        int status = Z_OK;
        // A full buffer means more output may be waiting, so deflate runs again; when finishing it
        // runs until the stream's end is reported. An empty piece without a flush may return
        // Z_BUF_ERROR, which is not fatal and ends the loop.
        do
        {
            std::uint8_t buffer[1 << 14];
            _stream.next_out = buffer;
            _stream.avail_out = sizeof buffer;
            status = deflate(&_stream, flush);
            out.insert(out.end(), buffer, buffer + (sizeof buffer - _stream.avail_out));
        } while (_stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
    }
    std::vector<std::uint8_t> out;

private:
    z_stream _stream{};
    gz_header _header{};
};
} // namespace

std::vector<std::uint8_t> gzippedPcf(const BitmapFont& font)
{
    Gzip gzip;
    writePcf(font, [&gzip](std::span<const std::uint8_t> piece) { gzip.add(piece); });
    // Flushes what zlib still holds and adds the checksum and length that end a gzip file.
    gzip.add({}, Z_FINISH);
    return gzip.out;
}

std::vector<std::uint8_t> gzipped(std::span<const std::uint8_t> bytes)
{
    Gzip gzip;
    gzip.add(bytes, Z_FINISH);
    return gzip.out;
}
std::vector<std::uint8_t> lzwCompressed(std::span<const std::uint8_t> bytes)
{
    // The compress tool's format: block mode, codes of 9 to 16 bits packed from the low bit, and each change of
    // width padding out the group of eight codes written at the old width.
    constexpr int MAX_BITS = 16;
    std::vector<std::uint8_t> out = {0x1F, 0x9D, 0x80 | MAX_BITS};
    std::map<std::string, int> table;
    for (int i = 0; i < 256; ++i)
        table[std::string(1, static_cast<char>(i))] = i;
    int next = 257; // 256 clears the table
    int width = 9;
    std::uint64_t pending = 0;
    int pendingBits = 0;
    long groupBits = 0; // written at this width
    // Fewer than 8 bits are pending on entry, so a code fits the 64-bit buffer. Bytes 'a', 'b'
    // give codes 97 and 98 at 9 bits, packed as 61 C4 00 after the three header bytes.
    const auto put = [&](std::uint64_t value, int bits)
    {
        pending |= value << pendingBits;
        pendingBits += bits;
        groupBits += bits;
        for (; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            out.push_back(static_cast<std::uint8_t>(pending & 0xFF));
    };
    // The longest run of input so far that has a code but is not yet written.
    std::string word;
    for (const std::uint8_t byte : bytes)
    {
        const std::string longer = word + static_cast<char>(byte);
        if (table.contains(longer))
        {
            word = longer;
            continue;
        }
        // word is never empty here, because every single byte is in the table from the start.
        put(static_cast<std::uint64_t>(table[word]), width);
        // Once all 16-bit codes are taken the table stays as it is, and the rest of the input uses
        // the codes it has.
        if (next < (1 << MAX_BITS))
        {
            table[longer] = next++;
            // The width grows just after the first code too wide for it is assigned: giving out
            // 512 makes next 513, and later codes take 10 bits.
            if (next > (1 << width) && width < MAX_BITS)
            {
                if (const long rest = groupBits % (width * 8); rest != 0)
                    put(0, static_cast<int>(width * 8 - rest));
                groupBits = 0;
                ++width;
            }
        }
        // The byte that broke the match was not part of the code written, so it begins the next
        // word.
        word = std::string(1, static_cast<char>(byte));
    }
    // Writes the last match. Empty input has none and yields the three header bytes alone.
    if (!word.empty())
        put(static_cast<std::uint64_t>(table[word]), width);
    if (pendingBits > 0)
        out.push_back(static_cast<std::uint8_t>(pending & 0xFF));
    return out;
}
} // namespace testfont
