#include "kit/text/FontFace.h"

#include "kit/FileReader.h"
#include "kit/ImageDecoder.h"
#include "kit/text/Utf8.h"

#include "core/Error.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BZIP2_H
#include FT_GZIP_H
#include FT_LZW_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <span>

namespace kit
{
namespace
{
// An sfnt file opens with a 12-byte header and one 16-byte record per table: tag, checksum, offset, length.
constexpr std::size_t TABLE_DIRECTORY = 12;
constexpr std::size_t TABLE_RECORD = 16;

// Faces share one FreeType library; each face holds it, so it is freed only after the last face.
std::shared_ptr<FT_LibraryRec_> sharedLibrary()
{
    static std::weak_ptr<FT_LibraryRec_> current;
    static std::mutex guard;
    const std::lock_guard lock(guard);
    if (auto library = current.lock())
        return library;
    FT_Library raw = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&raw); error != 0)
        throw core::Error("kit: FreeType did not start (error " + std::to_string(error) + ")");
    std::shared_ptr<FT_LibraryRec_> library(raw, [](FT_Library l) { FT_Done_FreeType(l); });
    current = library;
    return library;
}

// FreeType's own words for its errors; Debian builds it without FT_Error_String's table, so the table is made
// here from its header.
std::string describe(FT_Error error)
{
    if (const char* text = FT_Error_String(error))
        return text;
#undef FTERRORS_H_
#define FT_ERROR_START_LIST                                                                                            \
    switch (error)                                                                                                     \
    {
#define FT_ERRORDEF(e, v, s)                                                                                           \
    case v:                                                                                                            \
        return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return "FreeType error " + std::to_string(error);
}

// Four significant digits, rounded up: a measure past a bound never reads as the bound itself.
std::string emsRoundedUp(double ems)
{
    if (!(ems > 0))
        return "0";
    const int decimals = std::clamp(3 - static_cast<int>(std::floor(std::log10(ems))), 0, 6);
    const double scale = std::pow(10.0, decimals);
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::ceil(ems * scale - 1e-6) / scale);
    std::string out = text;
    if (out.find('.') != std::string::npos)
    {
        out.erase(out.find_last_not_of('0') + 1);
        if (out.back() == '.')
            out.pop_back();
    }
    return out;
}

// Marks a face may lack, each with the plain character that stands in for it.
char32_t plainSubstitute(char32_t c)
{
    switch (c)
    {
    case U'\u2018': // left single quote
    case U'\u2019': // right single quote, the apostrophe
    case U'\u201B':
    case U'\u2032': // prime
        return U'\'';
    case U'\u201C':
    case U'\u201D':
    case U'\u201E':
    case U'\u201F':
    case U'\u2033':
        return U'"';
    case U'\u201A':
        return U',';
    case U'\u2010':
    case U'\u2011':
    case U'\u2012':
    case U'\u2013':
    case U'\u2014':
    case U'\u2212':
        return U'-';
    case U'\u00A0':
    case U'\u2007':
    case U'\u2009':
    case U'\u202F':
        return U' ';
    default:
        return 0;
    }
}

// A name-table string: UTF-16BE for the Windows and Unicode platforms, one byte a character otherwise.
std::string decodeSfntName(const FT_SfntName& name)
{
    std::u32string out;
    if (name.platform_id == TT_PLATFORM_MICROSOFT || name.platform_id == TT_PLATFORM_APPLE_UNICODE)
    {
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2)
        {
            char32_t unit = static_cast<char32_t>(name.string[i] << 8 | name.string[i + 1]);
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < name.string_len)
            {
                const auto low = static_cast<char32_t>(name.string[i + 2] << 8 | name.string[i + 3]);
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
            out += unit;
        }
    }
    else
    {
        for (FT_UInt i = 0; i < name.string_len; ++i)
            out += name.string[i];
    }
    return encodeUtf8(out);
}

constexpr std::uint64_t bitmapKey(std::uint32_t glyph, long size26, bool bold, bool slanted)
{
    return static_cast<std::uint64_t>(size26) << 34 | static_cast<std::uint64_t>(bold) << 33 |
           static_cast<std::uint64_t>(slanted) << 32 | glyph;
}

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// What a file is, from its first bytes: each kind is checked, unpacked or refused in its own way before FreeType
// reads it.
enum class FileKind
{
    Sfnt,       // a TrueType or OpenType font: 0x00010000, "OTTO", "true" or "typ1"
    Collection, // "ttcf"
    Woff,       // "wOFF" or "wOF2"
    Pcf,
    Bdf,
    Type1, // PostScript: PFA or PFB
    Gzip,
    Lzw,
    Bzip2,
    Other // none of these: FreeType alone tells
};

FileKind kindOf(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() >= 4)
        switch (bigEndian(bytes, 0, 4))
        {
        case 0x00010000:
        case 0x4F54544F: // OTTO
        case 0x74727565: // true
        case 0x74797031: // typ1
            return FileKind::Sfnt;
        case 0x74746366: // ttcf
            return FileKind::Collection;
        case 0x774F4646: // wOFF
        case 0x774F4632: // wOF2
            return FileKind::Woff;
        case 0x01666370: // PCF's own tag, "\1fcp"
            return FileKind::Pcf;
        default:
            break;
        }
    const auto startsWith = [bytes](std::string_view tag)
    { return bytes.size() >= tag.size() && std::equal(tag.begin(), tag.end(), bytes.begin()); };
    if (startsWith("STARTFONT"))
        return FileKind::Bdf;
    if (startsWith("%!") || startsWith("\x80\x01"))
        return FileKind::Type1;
    if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B)
        return FileKind::Gzip;
    if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x9D)
        return FileKind::Lzw;
    if (bytes.size() >= 3 && bytes[0] == 'B' && bytes[1] == 'Z' && bytes[2] == 'h')
        return FileKind::Bzip2;
    return FileKind::Other;
}

const char* compressionOf(FileKind kind)
{
    return kind == FileKind::Gzip ? "gzip" : kind == FileKind::Lzw ? "LZW" : "bzip2";
}

std::string mebibytes(std::size_t bytes)
{
    return std::to_string(bytes >> 20) + " MiB";
}

// A compressed font is unpacked here, through FreeType's own streams, to no more than a font file may hold: FreeType
// would inflate it again at every glyph read, to any size. FreeType reads only PCF fonts compressed.
std::vector<std::uint8_t> unpacked(std::span<const std::uint8_t> packed, FileKind kind, const std::string& sourceName)
{
    FT_MemoryRec_ memory{nullptr, [](FT_Memory, long size) { return std::malloc(static_cast<std::size_t>(size)); },
                         [](FT_Memory, void* block) { std::free(block); },
                         [](FT_Memory, long, long size, void* block)
                         { return std::realloc(block, static_cast<std::size_t>(size)); }};
    FT_StreamRec source{};
    source.base = const_cast<unsigned char*>(packed.data()); // read only, as a memory stream
    source.size = packed.size();
    source.memory = &memory;
    FT_StreamRec stream{};
    const FT_Error error = kind == FileKind::Gzip  ? FT_Stream_OpenGzip(&stream, &source)
                           : kind == FileKind::Lzw ? FT_Stream_OpenLZW(&stream, &source)
                                                   : FT_Stream_OpenBzip2(&stream, &source);
    const std::string what = std::string("the ") + compressionOf(kind) + "-compressed font";
    if (error == FT_Err_Unimplemented_Feature)
        throw core::Error(sourceName + ": " + what + " cannot be read: this FreeType is built without " +
                          compressionOf(kind));
    if (error != 0)
        throw core::Error(sourceName + ": " + what + " does not open: " + describe(error));
    const struct Closer
    {
        FT_StreamRec& stream;
        ~Closer()
        {
            if (stream.close != nullptr)
                stream.close(&stream);
        }
    } closer{stream};
    constexpr std::size_t CAP = FileReader::MAX_FONT_BYTES;
    constexpr std::size_t CHUNK = std::size_t{1} << 16;
    std::vector<std::uint8_t> out;
    while (out.size() <= CAP)
    {
        const std::size_t at = out.size();
        out.resize(at + CHUNK);
        std::size_t got = 0;
        if (stream.read != nullptr)
            got = stream.read(&stream, at, out.data() + at, CHUNK);
        else if (at < stream.size) // a small file FreeType unpacked whole
        {
            got = std::min(CHUNK, static_cast<std::size_t>(stream.size) - at);
            std::copy_n(stream.base + at, got, out.data() + at);
        }
        out.resize(at + got);
        if (got == 0)
            break;
    }
    if (out.size() > CAP)
        throw core::Error(sourceName + ": " + what + " unpacks to more than the " + mebibytes(CAP) +
                          " a font may hold");
    if (kindOf(out) != FileKind::Pcf)
        throw core::Error(sourceName + ": " + what + " holds no PCF font, the only kind read compressed");
    return out;
}

// A WOFF font unpacks to the size its header gives, which may be far past what the file holds.
void checkUnpackedSize(std::span<const std::uint8_t> bytes, const std::string& sourceName)
{
    constexpr std::size_t TOTAL_SFNT_SIZE = 16;
    if (bytes.size() < TOTAL_SFNT_SIZE + 4)
        return; // FreeType refuses a header cut short
    const std::uint32_t size = bigEndian(bytes, TOTAL_SFNT_SIZE, 4);
    if (size > FileReader::MAX_FONT_BYTES)
        throw core::Error(sourceName + ": the WOFF font unpacks to " + std::to_string(size) + " bytes, past the " +
                          mebibytes(FileReader::MAX_FONT_BYTES) + " a font may hold");
}

// A font file cut short still opens when the tables read at opening lie before the cut, and then draws nothing
// of the glyphs past it: every table the directory at offset lists must lie inside the file.
void checkTables(std::span<const std::uint8_t> bytes, std::size_t offset, const std::string& sourceName)
{
    if (bytes.size() < offset + TABLE_DIRECTORY)
        throw core::Error(sourceName + ": the font file is cut short in its table directory");
    const std::size_t tables = bigEndian(bytes, offset + 4, 2);
    if (bytes.size() < offset + TABLE_DIRECTORY + TABLE_RECORD * tables)
        throw core::Error(sourceName + ": the font file is cut short in its table directory");
    for (std::size_t i = 0; i < tables; ++i)
    {
        const std::size_t record = offset + TABLE_DIRECTORY + TABLE_RECORD * i;
        const std::uint64_t end = std::uint64_t{bigEndian(bytes, record + 8, 4)} + bigEndian(bytes, record + 12, 4);
        if (end > bytes.size())
            throw core::Error(sourceName + ": the font file is cut short: its table \"" +
                              std::string(reinterpret_cast<const char*>(&bytes[record]), 4) + "\" ends at byte " +
                              std::to_string(end) + " of " + std::to_string(bytes.size()));
    }
}

// A collection is read as its first font, whose directory lies where the collection's header says.
void checkCollection(std::span<const std::uint8_t> bytes, const std::string& sourceName)
{
    constexpr std::size_t FIRST_OFFSET = 12;
    if (bytes.size() < FIRST_OFFSET + 4)
        throw core::Error(sourceName + ": the font collection is cut short in its header");
    checkTables(bytes, bigEndian(bytes, FIRST_OFFSET, 4), sourceName);
}

const GlyphBitmap EMPTY_BITMAP{};
constexpr std::size_t MAX_CACHED_BITMAPS = 8192;
} // namespace

std::shared_ptr<FontFace> FontFace::fromFile(const std::string& path)
{
    return fromBytes(std::make_shared<const std::vector<std::uint8_t>>(
                         FileReader::readAll(path, FileReader::MAX_FONT_BYTES, "font file")),
                     path);
}

std::shared_ptr<FontFace> FontFace::fromBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                              const std::string& sourceName)
{
    if (!bytes || bytes->empty())
        throw core::Error(sourceName + ": no font data");
    return open(std::move(bytes), sourceName);
}

std::shared_ptr<FontFace> FontFace::open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                         const std::string& sourceName)
{
    const FileKind kind = kindOf(*bytes);
    if (kind == FileKind::Gzip || kind == FileKind::Lzw || kind == FileKind::Bzip2)
        bytes = std::make_shared<const std::vector<std::uint8_t>>(unpacked(*bytes, kind, sourceName));
    if (kind == FileKind::Woff)
        checkUnpackedSize(*bytes, sourceName);
    auto library = sharedLibrary();
    FT_Face face = nullptr;
    const FT_Error error =
        FT_New_Memory_Face(library.get(), bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face);
    if (error != 0)
        throw core::Error(sourceName +
                          (kind == FileKind::Other || error == FT_Err_Unknown_File_Format
                               ? ": not a font file: "
                               : ": the font does not load: ") +
                          describe(error));
    if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes == 0)
    {
        FT_Done_Face(face);
        throw core::Error(sourceName + ": the font has no outlines and no bitmaps");
    }
    try
    {
        if (kind == FileKind::Sfnt)
            checkTables(*bytes, 0, sourceName);
        else if (kind == FileKind::Collection)
            checkCollection(*bytes, sourceName);
    }
    catch (const core::Error&)
    {
        FT_Done_Face(face);
        throw;
    }
    return std::shared_ptr<FontFace>(new FontFace(std::move(library), face, sourceName, std::move(bytes)));
}

FontFace::FontFace(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face, std::string sourceName,
                   std::shared_ptr<const std::vector<std::uint8_t>> bytes)
    : _library(std::move(library)), _face(face), _bytes(std::move(bytes)), _sourceName(std::move(sourceName))
{
    FT_Select_Charmap(_face, FT_ENCODING_UNICODE);
    _bold = (_face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    _italic = (_face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    if (FT_IS_SCALABLE(_face))
    {
        _unitsPerEm = _face->units_per_EM > 0 ? _face->units_per_EM : 1000;
        _ascender = _face->ascender;
        _descender = -_face->descender;
        _underlineOffset = -_face->underline_position;
        _underlineThickness = _face->underline_thickness;
    }
    else
    {
        // A face of bitmaps only: its units are 64ths of a pixel of its first strike, whose em is its pixel size.
        // Its line is its strike's, drawn at every size scaled as its glyphs are.
        _unitsPerEm = static_cast<int>(strikeEm26(0));
        if (selectStrike(0))
        {
            _ascender = static_cast<int>(_face->size->metrics.ascender);
            _descender = static_cast<int>(-_face->size->metrics.descender);
        }
        if (_ascender <= 0 && _descender <= 0)
        {
            _ascender = _unitsPerEm * 4 / 5;
            _descender = _unitsPerEm - _ascender;
        }
    }
    if (_underlineThickness <= 0)
        _underlineThickness = std::max(1, _unitsPerEm / 20);
    if (_underlineOffset <= 0)
        _underlineOffset = _unitsPerEm / 10;
    readNames();
    _metricsFault = findMetricsFault();
}

FontFace::~FontFace()
{
    FT_Done_Face(_face);
}

void FontFace::readNames()
{
    _familyName = _face->family_name != nullptr ? _face->family_name : "";
    _styleName = _face->style_name != nullptr ? _face->style_name : "";
    std::string windowsName;
    std::string otherName;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(_face);
    for (FT_UInt i = 0; i < count; ++i)
    {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(_face, i, &name) != 0 || name.name_id != TT_NAME_ID_FULL_NAME)
            continue;
        if (name.platform_id == TT_PLATFORM_MICROSOFT && windowsName.empty())
            windowsName = decodeSfntName(name);
        else if (otherName.empty())
            otherName = decodeSfntName(name);
    }
    _fullName = !windowsName.empty() ? windowsName : otherName;
    if (_fullName.empty())
    {
        _fullName = _familyName;
        if (!_styleName.empty() && _styleName != "Regular")
            _fullName += (_fullName.empty() ? "" : " ") + _styleName;
    }
}

bool FontFace::hasGlyph(char32_t codePoint) const
{
    return FT_Get_Char_Index(_face, codePoint) != 0;
}

FontFace::Glyph FontFace::glyphFor(char32_t codePoint)
{
    if (const auto found = _glyphs.find(codePoint); found != _glyphs.end())
        return found->second;
    FT_UInt index = FT_Get_Char_Index(_face, codePoint);
    if (index == 0)
        if (const char32_t plain = plainSubstitute(codePoint); plain != 0)
            index = FT_Get_Char_Index(_face, plain);
    const Glyph glyph{index, advanceUnitsOf(index)};
    _glyphs.emplace(codePoint, glyph);
    return glyph;
}

int FontFace::advanceUnitsOf(std::uint32_t glyphIndex)
{
    // A face of bitmaps reads the advance from the metrics alone: a picture is read once rasterise measured it.
    if (FT_IS_SCALABLE(_face))
    {
        FT_Fixed advance = 0;
        return FT_Get_Advance(_face, glyphIndex, FT_LOAD_NO_SCALE, &advance) == 0 ? static_cast<int>(advance) : 0;
    }
    if (!selectStrike(0) || FT_Load_Glyph(_face, glyphIndex, FT_LOAD_BITMAP_METRICS_ONLY) != 0)
        return 0;
    return static_cast<int>(_face->glyph->advance.x);
}

long FontFace::strikeEm26(int strike) const
{
    const FT_Bitmap_Size& size = _face->available_sizes[strike];
    return std::max(64L, size.y_ppem > 0 ? long{size.y_ppem} : long{size.height} * 64);
}

int FontFace::nearestStrike(long size26) const
{
    // The larger of two as near: a strike scaled down keeps its shapes better than one scaled up.
    int best = 0;
    for (int strike = 1; strike < _face->num_fixed_sizes; ++strike)
    {
        const long distance = std::labs(strikeEm26(strike) - size26);
        const long bestDistance = std::labs(strikeEm26(best) - size26);
        if (distance < bestDistance || (distance == bestDistance && strikeEm26(strike) > strikeEm26(best)))
            best = strike;
    }
    return best;
}

bool FontFace::selectStrike(int strike)
{
    if (strike == _strikeSet)
        return true;
    if (FT_Select_Size(_face, strike) != 0)
        return false;
    _strikeSet = strike;
    return true;
}

std::string FontFace::findMetricsFault()
{
    // Lines are as tall as the ascent and descent, and a line as wide as its advances: a face of a few units an
    // em, or of huge metrics, made texts of gigabytes. Every advance is read, not the header's widest, which
    // the same damage may leave small.
    const long bound = long{MAX_METRIC_EMS} * _unitsPerEm;
    const auto past = [this](const std::string& what, long units)
    {
        return what + " spans " + emsRoundedUp(static_cast<double>(units) / _unitsPerEm) + " ems, past the " +
               std::to_string(MAX_METRIC_EMS) + " ems a font's metrics may span";
    };
    // A face of bitmaps makes its line of its strike; its tables' units are no pixels of it.
    long lineGap = 0;
    if (FT_IS_SCALABLE(_face))
    {
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(_face, FT_SFNT_HHEA));
        lineGap = hhea != nullptr ? long{hhea->Line_Gap}
                                  : long{_face->height} - (long{_face->ascender} - long{_face->descender});
    }
    const struct
    {
        const char* what;
        long units;
    } LINE[] = {{"the ascent", _ascender}, {"the descent", _descender}, {"the line gap", lineGap}};
    for (const auto& metric : LINE)
        if (std::labs(metric.units) > bound)
            return past(metric.what, std::labs(metric.units));
    for (FT_Long glyph = 0; glyph < _face->num_glyphs; ++glyph)
        if (const long advance = std::labs(advanceUnitsOf(static_cast<std::uint32_t>(glyph))); advance > bound)
            return past("the advance of glyph " + std::to_string(glyph), advance);
    return {};
}

bool FontFace::fitsTheBound(std::uint32_t glyphIndex, double width, double height, double em)
{
    const double bound = em * MAX_GLYPH_EMS;
    if (width <= bound && height <= bound)
        return true;
    reportOversize(glyphIndex, emsRoundedUp(width / em) + " x " + emsRoundedUp(height / em) + " ems, past the " +
                                   std::to_string(MAX_GLYPH_EMS) + " ems a glyph may span");
    return false;
}

void FontFace::reportOversize(std::uint32_t glyphIndex, const std::string& why)
{
    if (_oversizeReported)
        return;
    _oversizeReported = true;
    std::cerr << "kit: " << _sourceName << ": glyph " << glyphIndex << " is " << why
              << "; glyphs that large draw as nothing\n";
}

namespace
{
// The coverage of one pixel of a glyph bitmap FreeType made, 0..255.
int coverageOf(const FT_Bitmap& bitmap, int x, int y)
{
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        return (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
    const int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    return grays == 255 ? row[x] : row[x] * 255 / grays;
}

// A strike's glyph scaled to the size asked: every pixel of it is a square of ink, which covers each pixel under it
// by the area they share, as an outline of those squares would.
void scaleStrikeGlyph(const FT_Bitmap& bitmap, int left, int top, double scale, GlyphBitmap& out)
{
    constexpr double EDGE = 1e-9; // an edge that lands on a pixel's border stays on it
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // x to the right of the pen, y down from the baseline.
    const int x0 = static_cast<int>(std::floor(left * scale + EDGE));
    const int y0 = static_cast<int>(std::floor(-top * scale + EDGE));
    out.left = x0;
    out.top = -y0;
    out.width = static_cast<int>(std::ceil((left + width) * scale - EDGE)) - x0;
    out.height = static_cast<int>(std::ceil((height - top) * scale - EDGE)) - y0;
    // Adds a span of source pixels [from, to) to the cells it covers, scaled, by the length each shares with it.
    const auto spread = [scale](int from, int to, int origin, int cells, auto&& add)
    {
        const double a = from * scale - origin;
        const double b = to * scale - origin;
        for (int cell = std::max(0, static_cast<int>(std::floor(a))); cell < cells && cell < b; ++cell)
            if (const double overlap = std::min(b, cell + 1.0) - std::max(a, double(cell)); overlap > 0)
                add(cell, overlap);
    };
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    const auto columns = static_cast<std::size_t>(out.width);
    std::vector<double> row(columns); // one source row, scaled across
    std::vector<double> sum(static_cast<std::size_t>(out.height) * columns, 0.0);
    for (int y = 0; y < height; ++y)
    {
        std::fill(row.begin(), row.end(), 0.0);
        bool inked = false;
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        // A run of pixels alike spreads at once: a large strike costs its runs, not its pixels.
        for (int x = 0; x < width;)
        {
            const int ink = coverageOf(bitmap, x, y);
            int end = x + 1;
            while (end < width)
                if (const unsigned char whole = ink != 0 ? 0xFF : 0x00;
                    mono && end % 8 == 0 && end + 8 <= width && source[end >> 3] == whole)
                    end += 8;
                else if (coverageOf(bitmap, end, y) == ink)
                    ++end;
                else
                    break;
            if (ink != 0)
            {
                inked = true;
                spread(left + x, left + end, x0, out.width,
                       [&](int column, double overlap) { row[static_cast<std::size_t>(column)] += ink * overlap; });
            }
            x = end;
        }
        if (inked)
            spread(y - top, y - top + 1, y0, out.height,
                   [&](int line, double overlap)
                   {
                       double* into = sum.data() + static_cast<std::size_t>(line) * columns;
                       for (std::size_t column = 0; column < columns; ++column)
                           into[column] += row[column] * overlap;
                   });
    }
    out.coverage.resize(sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i)
        out.coverage[i] = static_cast<std::uint8_t>(std::min(255L, std::lround(sum[i])));
}

void copyGlyph(const FT_Bitmap& bitmap, int left, int top, GlyphBitmap& out)
{
    out.left = left;
    out.top = top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.coverage.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                         static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(coverageOf(bitmap, x, y));
}

// A damaged face can leave a bitmap of some size without pixels, or with rows shorter than its width.
bool drawable(const FT_Bitmap& bitmap)
{
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;
    if (bitmap.width == 0 || bitmap.rows == 0)
        return true;
    const auto rowBytes = static_cast<unsigned>(std::abs(bitmap.pitch));
    return bitmap.buffer != nullptr && rowBytes >= (mono ? (bitmap.width + 7) / 8 : bitmap.width);
}
} // namespace

const GlyphBitmap& FontFace::rasterise(std::uint32_t glyphIndex, double sizePx, bool emboldened, bool slanted)
{
    const long size26 = std::lround(sizePx * 64.0);
    if (size26 <= 0)
        return EMPTY_BITMAP;
    const std::uint64_t key = bitmapKey(glyphIndex, size26, emboldened, slanted);
    if (const auto found = _bitmaps.find(key); found != _bitmaps.end())
        return found->second;

    // A bound on the cache; references handed out earlier are used before the next call, so a reset is safe.
    if (_bitmaps.size() >= MAX_CACHED_BITMAPS)
        _bitmaps.clear();
    GlyphBitmap& out = _bitmaps[key];
    // FreeType scales to at least 1 px an em.
    const double em26 = static_cast<double>(std::max(64L, size26));
    if (!FT_IS_SCALABLE(_face))
    {
        rasteriseStrike(glyphIndex, size26, em26, out);
        return out;
    }
    if (size26 != _sizeSet)
    {
        if (FT_Set_Char_Size(_face, 0, size26, 72, 72) != 0)
            return out;
        _sizeSet = size26;
    }
    // Unhinted outlines keep the shapes true to the advances the layout measured. A picture is measured
    // before it is read: a strike's PNG may be of any size.
    if (FT_Load_Glyph(_face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_BITMAP_METRICS_ONLY) != 0)
        return out;
    FT_GlyphSlot slot = _face->glyph;
    double width = static_cast<double>(slot->metrics.width);
    double height = static_cast<double>(slot->metrics.height);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        width = static_cast<double>(box.xMax - box.xMin);
        height = static_cast<double>(box.yMax - box.yMin);
    }
    if (!fitsTheBound(glyphIndex, width, height, em26))
        return out;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP && FT_Load_Glyph(_face, glyphIndex, FT_LOAD_NO_HINTING) != 0)
        return out;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        if (emboldened)
            FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(size26 / 24));
        if (slanted)
        {
            FT_Matrix shear{0x10000, 0x3333, 0, 0x10000}; // x += 0.2 y
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return out;
    if (drawable(slot->bitmap))
        copyGlyph(slot->bitmap, slot->bitmap_left, slot->bitmap_top, out);
    return out;
}

void FontFace::rasteriseStrike(std::uint32_t glyphIndex, long size26, double em26, GlyphBitmap& out)
{
    // The strike nearest the size, scaled to it: a face of bitmaps draws at the size asked, as an outline does, and
    // its glyphs are bounded against that size. A glyph is measured before it is read, and read only within a
    // picture's caps: a strike's PNG may unpack to any size.
    const int strike = nearestStrike(size26);
    if (!selectStrike(strike) || FT_Load_Glyph(_face, glyphIndex, FT_LOAD_BITMAP_METRICS_ONLY) != 0)
        return;
    const double scale = static_cast<double>(size26) / static_cast<double>(strikeEm26(strike));
    const FT_Glyph_Metrics& metrics = _face->glyph->metrics;
    if (!fitsTheBound(glyphIndex, static_cast<double>(metrics.width) * scale,
                      static_cast<double>(metrics.height) * scale, em26))
        return;
    const long width = (metrics.width + 63) / 64;
    const long height = (metrics.height + 63) / 64;
    if (width > ImageDecoder::MAX_SIDE || height > ImageDecoder::MAX_SIDE ||
        width * height > long{ImageDecoder::MAX_PIXELS_WIDE} * ImageDecoder::MAX_PIXELS_HIGH)
    {
        reportOversize(glyphIndex, "a bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                                       " px, past the " + std::to_string(ImageDecoder::MAX_SIDE) +
                                       " px a side and the " + std::to_string(ImageDecoder::MAX_PIXELS_WIDE) + " x " +
                                       std::to_string(ImageDecoder::MAX_PIXELS_HIGH) + " pixels a picture may have");
        return;
    }
    if (FT_Load_Glyph(_face, glyphIndex, FT_LOAD_DEFAULT) != 0 || !drawable(_face->glyph->bitmap))
        return;
    const FT_GlyphSlot slot = _face->glyph;
    if (size26 == strikeEm26(strike))
        copyGlyph(slot->bitmap, slot->bitmap_left, slot->bitmap_top, out);
    else
        scaleStrikeGlyph(slot->bitmap, slot->bitmap_left, slot->bitmap_top, scale, out);
}
} // namespace kit
