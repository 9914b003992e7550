#include "kit/text/FontFace.h"

#include "kit/FileReader.h"
#include "kit/text/Utf8.h"

#include "core/Error.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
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

std::string describe(FT_Error error)
{
    const char* text = FT_Error_String(error);
    if (text != nullptr)
        return std::string(text) + " (FreeType error " + std::to_string(error) + ")";
    return "FreeType error " + std::to_string(error);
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

// A font file cut short still opens when the tables read at opening lie before the cut, and then draws nothing
// of the glyphs past it: every table its directory lists must lie inside the file. head is the file's start,
// at least its directory where the file holds one.
void checkTables(std::span<const std::uint8_t> head, std::uint64_t fileSize, const std::string& sourceName)
{
    const auto be = [&head](std::size_t at, int bytes)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | head[at + static_cast<std::size_t>(i)];
        return value;
    };
    constexpr std::uint32_t COLLECTION = 0x74746366; // "ttcf": each font of it has a directory of its own
    if (head.size() < TABLE_DIRECTORY || be(0, 4) == COLLECTION)
        return;
    const std::size_t tables = be(4, 2);
    if (head.size() < TABLE_DIRECTORY + TABLE_RECORD * tables)
        throw core::Error(sourceName + ": the font file is cut short in its table directory");
    for (std::size_t i = 0; i < tables; ++i)
    {
        const std::size_t record = TABLE_DIRECTORY + TABLE_RECORD * i;
        const std::uint64_t end = std::uint64_t{be(record + 8, 4)} + be(record + 12, 4);
        if (end > fileSize)
            throw core::Error(sourceName + ": the font file is cut short: its table \"" +
                              std::string(reinterpret_cast<const char*>(&head[record]), 4) + "\" ends at byte " +
                              std::to_string(end) + " of " + std::to_string(fileSize));
    }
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
    auto library = sharedLibrary();
    FT_Face face = nullptr;
    const FT_Error error =
        FT_New_Memory_Face(library.get(), bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &face);
    if (error != 0)
        throw core::Error(sourceName + ": not a font file: " + describe(error));
    if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes == 0)
    {
        FT_Done_Face(face);
        throw core::Error(sourceName + ": the font has no outlines and no bitmaps");
    }
    try
    {
        checkTables(*bytes, bytes->size(), sourceName);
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
        // A bitmap-only face: its first strike stands for the em, in pixels.
        const FT_Bitmap_Size& strike = _face->available_sizes[0];
        _unitsPerEm = strike.height > 0 ? strike.height : 1;
        _ascender = _unitsPerEm * 4 / 5;
        _descender = _unitsPerEm - _ascender;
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
    // A face of pictures reads the advance from the metrics alone: a picture is read once rasterise measured it.
    if (FT_IS_SCALABLE(_face))
    {
        FT_Fixed advance = 0;
        return FT_Get_Advance(_face, glyphIndex, FT_LOAD_NO_SCALE, &advance) == 0 ? static_cast<int>(advance) : 0;
    }
    if (FT_Select_Size(_face, 0) != 0)
        return 0;
    _sizeSet = -1;
    if (FT_Load_Glyph(_face, glyphIndex, FT_LOAD_BITMAP_METRICS_ONLY) != 0)
        return 0;
    return static_cast<int>(_face->glyph->advance.x >> 6);
}

std::string FontFace::findMetricsFault()
{
    // Lines are as tall as the ascent and descent, and a line as wide as its advances: a face of a few units an
    // em, or of huge metrics, made texts of gigabytes. Every advance is read, not the header's widest, which
    // the same damage may leave small.
    const long bound = long{MAX_METRIC_EMS} * _unitsPerEm;
    const auto past = [this](const std::string& what, long units)
    {
        char ems[32];
        std::snprintf(ems, sizeof ems, "%.4g", static_cast<double>(units) / _unitsPerEm);
        return what + " spans " + ems + " ems, past the " + std::to_string(MAX_METRIC_EMS) +
               " ems a font's metrics may span";
    };
    // A face of pictures makes its line of its strike; its tables' units are no pixels of it.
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

bool FontFace::fitsTheBound(std::uint32_t glyphIndex, long em26)
{
    const FT_GlyphSlot slot = _face->glyph;
    FT_Pos width = slot->metrics.width;
    FT_Pos height = slot->metrics.height;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        width = box.xMax - box.xMin;
        height = box.yMax - box.yMin;
    }
    const long bound = em26 * MAX_GLYPH_EMS;
    if (width <= bound && height <= bound)
        return true;
    if (!_oversizeReported)
    {
        _oversizeReported = true;
        char size[96];
        std::snprintf(size, sizeof size, "%.4g x %.4g ems", static_cast<double>(width) / static_cast<double>(em26),
                      static_cast<double>(height) / static_cast<double>(em26));
        std::cerr << "kit: " << _sourceName << ": glyph " << glyphIndex << " is " << size << ", past the "
                  << MAX_GLYPH_EMS << " ems a glyph may span; glyphs that large draw as nothing\n";
    }
    return false;
}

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
    if (size26 != _sizeSet)
    {
        const FT_Error error =
            FT_IS_SCALABLE(_face) ? FT_Set_Char_Size(_face, 0, size26, 72, 72) : FT_Select_Size(_face, 0);
        if (error != 0)
            return out;
        _sizeSet = size26;
    }
    // Unhinted outlines keep the shapes true to the advances the layout measured. A picture is measured
    // before it is read: a strike's PNG may be of any size.
    if (FT_Load_Glyph(_face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_BITMAP_METRICS_ONLY) != 0)
        return out;
    FT_GlyphSlot slot = _face->glyph;
    // FreeType scales to at least 1 px an em; a face of pictures draws at its strike's em.
    const long em26 = std::max(64L, FT_IS_SCALABLE(_face) ? size26 : long{_face->size->metrics.y_ppem} * 64);
    if (!fitsTheBound(glyphIndex, em26))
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

    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return out;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    const int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int y = 0; y < out.height; ++y)
    {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* dst = out.coverage.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width);
        for (int x = 0; x < out.width; ++x)
        {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
            else
                dst[x] = static_cast<std::uint8_t>(grays == 255 ? row[x] : row[x] * 255 / grays);
        }
    }
    return out;
}
} // namespace kit
