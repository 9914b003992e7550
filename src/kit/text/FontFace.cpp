#include "kit/text/FontFace.h"

#include "kit/FileReader.h"
#include "kit/text/CharacterMap.h"
#include "kit/text/FontFile.h"
#include "kit/text/StrikeScaler.h"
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

// A strike's em, 26.6 pixels: its pixel size, else its height.
long emOf(const FT_Bitmap_Size& size)
{
    return std::max(64L, size.y_ppem > 0 ? long{size.y_ppem} : long{size.height} * 64);
}

// A face of bitmaps draws each strike scaled from its em: a strike's em past the bound is a lie of its size (a
// PIXEL_SIZE of 60,000, an sbix ppem of 60,000 over glyphs of 12-64 px) or a strike that costs a picture's decoding
// a glyph. The face is refused.
void checkStrikes(FT_Face face, const std::string& sourceName)
{
    for (int strike = 0; strike < face->num_fixed_sizes; ++strike)
        if (const long em = emOf(face->available_sizes[strike]); em > long{FontFace::MAX_STRIKE_EM_PX} * 64)
            throw core::Error(sourceName + ": its strike of " + emsRoundedUp(static_cast<double>(em) / 64) +
                              " px an em is past the " + std::to_string(FontFace::MAX_STRIKE_EM_PX) +
                              " px a strike's em may span");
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
    const FontFileKind given = FontFile::kindOf(*bytes);
    bytes = FontFile::prepared(std::move(bytes), given, sourceName);
    // A compressed font is named by what it unpacked to.
    const FontFileKind kind = FontFile::kindOf(*bytes);
    auto library = sharedLibrary();
    FT_Face opened = nullptr;
    const FT_Error error =
        FT_New_Memory_Face(library.get(), bytes->data(), static_cast<FT_Long>(bytes->size()), 0, &opened);
    if (error != 0)
        throw core::Error(
            sourceName + ": " +
            (kind == FontFileKind::Other ? "not a font file" : FontFile::nameOf(kind) + " does not load") + ": " +
            FontFile::describe(error));
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> face(opened, &FT_Done_Face);
    if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes == 0)
        throw core::Error(sourceName + ": the font has no outlines and no bitmaps");
    FontFile::checkTables(*bytes, kind, sourceName);
    if (!FT_IS_SCALABLE(face))
        checkStrikes(face.get(), sourceName);
    auto characters = std::make_unique<CharacterMap>(face.get(), sourceName);
    return std::shared_ptr<FontFace>(
        new FontFace(std::move(library), face.release(), std::move(characters), sourceName, std::move(bytes)));
}

FontFace::FontFace(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face, std::unique_ptr<CharacterMap> characters,
                   std::string sourceName, std::shared_ptr<const std::vector<std::uint8_t>> bytes)
    : _library(std::move(library)), _face(face), _bytes(std::move(bytes)), _characters(std::move(characters)),
      _sourceName(std::move(sourceName))
{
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
    return _characters->glyphOf(codePoint) != 0;
}

FontFace::Glyph FontFace::glyphFor(char32_t codePoint)
{
    if (const auto found = _glyphs.find(codePoint); found != _glyphs.end())
        return found->second;
    std::uint32_t index = _characters->glyphOf(codePoint);
    if (index == 0)
        if (const char32_t plain = plainSubstitute(codePoint); plain != 0)
            index = _characters->glyphOf(plain);
    const Glyph glyph{index, advanceUnitsOf(index)};
    _glyphs.emplace(codePoint, glyph);
    return glyph;
}

double FontFace::advancePx(const Glyph& glyph, double sizePx)
{
    if (FT_IS_SCALABLE(_face))
        return glyph.advanceUnits * sizePx / _unitsPerEm;
    // Each strike has advances of its own, which need not scale as the first strike's do: a 14 px strike's
    // letters drawn at the first one's 12 px advances, scaled, touch.
    const long size26 = std::lround(sizePx * 64.0);
    if (size26 <= 0)
        return 0;
    const int strike = nearestStrike(size26);
    const std::uint64_t key = static_cast<std::uint64_t>(strike) << 32 | glyph.index;
    auto found = _strikeAdvances.find(key);
    if (found == _strikeAdvances.end())
        found =
            _strikeAdvances.emplace(key, strike == 0 ? glyph.advanceUnits : strikeAdvance26(glyph.index, strike)).first;
    // A strike the metrics bound did not measure is held to it at the size drawn.
    const double bound = double{MAX_METRIC_EMS} * sizePx;
    return std::clamp(found->second * sizePx / static_cast<double>(strikeEm26(strike)), -bound, bound);
}

int FontFace::advanceUnitsOf(std::uint32_t glyphIndex)
{
    if (FT_IS_SCALABLE(_face))
    {
        FT_Fixed advance = 0;
        return FT_Get_Advance(_face, glyphIndex, FT_LOAD_NO_SCALE, &advance) == 0 ? static_cast<int>(advance) : 0;
    }
    return strikeAdvance26(glyphIndex, 0);
}

int FontFace::strikeAdvance26(std::uint32_t glyphIndex, int strike)
{
    // From the metrics alone: a picture is read once rasterise measured it.
    if (!selectStrike(strike) || FT_Load_Glyph(_face, glyphIndex, FT_LOAD_BITMAP_METRICS_ONLY) != 0)
        return 0;
    return static_cast<int>(_face->glyph->advance.x);
}

long FontFace::strikeEm26(int strike) const
{
    return emOf(_face->available_sizes[strike]);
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
    long largest = 0; // a face of bitmaps: the largest side of a glyph of its first strike
    for (FT_Long glyph = 0; glyph < _face->num_glyphs; ++glyph)
    {
        const long advance = std::labs(advanceUnitsOf(static_cast<std::uint32_t>(glyph)));
        if (advance > bound)
            return past("the advance of glyph " + std::to_string(glyph), advance);
        if (!FT_IS_SCALABLE(_face))
            largest = std::max({largest, long{_face->glyph->metrics.width}, long{_face->glyph->metrics.height}});
    }
    // The other way: a strike whose glyphs are all tiny against its em has a size that is no size of theirs (a
    // PIXEL_SIZE of 60,000 over 12 px letters), and its texts would draw as dots. Only the glyphs' boxes tell: an
    // sbix strike's advances are its outlines' metrics scaled to its em.
    if (!FT_IS_SCALABLE(_face) && largest * MAX_GLYPH_EMS < _unitsPerEm)
        return "its largest glyph spans " + emsRoundedUp(static_cast<double>(largest) / _unitsPerEm) +
               " ems of its strike, under the 1/" + std::to_string(MAX_GLYPH_EMS) +
               " em a bitmap face's glyphs must reach";
    return {};
}

bool FontFace::fitsTheBound(std::uint32_t glyphIndex, double width, double height, double em)
{
    const double bound = em * MAX_GLYPH_EMS;
    if (width <= bound && height <= bound)
        return true;
    reportUndrawable(glyphIndex,
                     emsRoundedUp(width / em) + " x " + emsRoundedUp(height / em) + " ems, past the " +
                         std::to_string(MAX_GLYPH_EMS) + " ems a glyph may span",
                     "glyphs that large");
    return false;
}

bool FontFace::fitsTheStrikeBound(std::uint32_t glyphIndex, const FT_Glyph_Metrics& metrics)
{
    // Measured before it is read: a strike's PNG may unpack to any size, and every pixel read costs.
    const long width = (metrics.width + 63) / 64;
    const long height = (metrics.height + 63) / 64;
    if (width * height <= MAX_STRIKE_GLYPH_PIXELS)
        return true;
    reportUndrawable(glyphIndex,
                     "a bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " px, past the " +
                         std::to_string(MAX_STRIKE_GLYPH_PIXELS) + " pixels a strike's glyph may have",
                     "glyphs that large");
    return false;
}

bool FontFace::isReadable(std::uint32_t glyphIndex, const FT_Bitmap& bitmap)
{
    const std::string fault = StrikeScaler::faultOf(bitmap);
    if (!fault.empty())
        reportUndrawable(glyphIndex, fault, "such glyphs");
    return fault.empty();
}

void FontFace::reportUndrawable(std::uint32_t glyphIndex, const std::string& why, const char* which)
{
    if (_undrawableReported)
        return;
    _undrawableReported = true;
    std::cerr << "kit: " << _sourceName << ": glyph " << glyphIndex << " is " << why << "; " << which
              << " draw as nothing\n";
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
    // FreeType scales to at least 1 px an em.
    const double em26 = static_cast<double>(std::max(64L, size26));
    if (!FT_IS_SCALABLE(_face))
    {
        rasteriseStrike(glyphIndex, size26, em26, emboldened, slanted, out);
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
    if (slot->format == FT_GLYPH_FORMAT_BITMAP)
    {
        // An embedded strike at exactly the size asked.
        if (fitsTheStrikeBound(glyphIndex, slot->metrics) && FT_Load_Glyph(_face, glyphIndex, FT_LOAD_NO_HINTING) == 0)
            readStrikeGlyph(glyphIndex, 1.0, sizePx, emboldened, slanted, out);
        return out;
    }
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
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return out;
    if (isReadable(glyphIndex, slot->bitmap))
        StrikeScaler::read(slot->bitmap, slot->bitmap_left, slot->bitmap_top, 1.0, out);
    return out;
}

void FontFace::rasteriseStrike(std::uint32_t glyphIndex, long size26, double em26, bool emboldened, bool slanted,
                               GlyphBitmap& out)
{
    // The strike nearest the size, scaled to it: a face of bitmaps draws at the size asked, as an outline does, and
    // its glyphs are bounded against that size.
    const int strike = nearestStrike(size26);
    if (!selectStrike(strike) || FT_Load_Glyph(_face, glyphIndex, FT_LOAD_BITMAP_METRICS_ONLY) != 0)
        return;
    const double scale = static_cast<double>(size26) / static_cast<double>(strikeEm26(strike));
    const FT_Glyph_Metrics& metrics = _face->glyph->metrics;
    if (!fitsTheBound(glyphIndex, static_cast<double>(metrics.width) * scale,
                      static_cast<double>(metrics.height) * scale, em26) ||
        !fitsTheStrikeBound(glyphIndex, metrics) || FT_Load_Glyph(_face, glyphIndex, FT_LOAD_DEFAULT) != 0)
        return;
    readStrikeGlyph(glyphIndex, scale, static_cast<double>(size26) / 64.0, emboldened, slanted, out);
}

void FontFace::readStrikeGlyph(std::uint32_t glyphIndex, double scale, double sizePx, bool emboldened, bool slanted,
                               GlyphBitmap& out)
{
    const FT_GlyphSlot slot = _face->glyph;
    if (!isReadable(glyphIndex, slot->bitmap))
        return;
    StrikeScaler::read(slot->bitmap, slot->bitmap_left, slot->bitmap_top, scale, out);
    // Styled as an outline is: a strike has no bold or italic of its own to draw.
    if (emboldened)
        StrikeScaler::embolden(sizePx, out);
    if (slanted)
        StrikeScaler::slant(out);
}
} // namespace kit
