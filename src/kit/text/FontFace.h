// One font face loaded with FreeType: its metrics in font units, glyph lookup with plain fallbacks for
// typographic marks, and cached glyph coverage. Kit-internal: only kit .cpp files include it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_Bitmap_;
struct FT_FaceRec_;
struct FT_Glyph_Metrics_;
struct FT_LibraryRec_;

namespace kit
{
class CharacterMap;

/// Coverage (0..255) of one rendered glyph, placed relative to the pen on the baseline.
struct GlyphBitmap
{
    int left = 0; // columns from the pen to the first column
    int top = 0;  // rows from the first row down to the baseline
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage; // row-major, width * height
};

class FontFace
{
public:
    struct Glyph
    {
        std::uint32_t index = 0; // 0 is the face's missing-glyph box
        int advanceUnits = 0;    // horizontal advance in font units
    };

    /// Loads a font file of any kind FreeType reads (TrueType, OpenType, collections, WOFF, Type 1, BDF, PCF, a PCF
    /// compressed, Windows FNT and FON), read whole as FileReader reads one (at most FileReader::MAX_FONT_BYTES, and
    /// a compressed or WOFF font unpacks to no more); throws core::Error "<path>: <fault>" when it cannot, when its
    /// characters cannot be mapped to its own encoding, or when a face of bitmaps has a strike past
    /// MAX_STRIKE_EM_PX.
    [[nodiscard]] static std::shared_ptr<FontFace> fromFile(const std::string& path);
    /// Loads a face from bytes, which the face keeps alive; throws core::Error "<sourceName>: <fault>".
    [[nodiscard]] static std::shared_ptr<FontFace> fromBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                             const std::string& sourceName);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    /// Where the face came from: a file path or the name its bytes were given under.
    [[nodiscard]] const std::string& sourceName() const { return _sourceName; }
    [[nodiscard]] const std::string& familyName() const { return _familyName; }
    [[nodiscard]] const std::string& styleName() const { return _styleName; }
    /// The name table's full name ("Gx Pixel Small"), else family and style ("Regular" left out).
    [[nodiscard]] const std::string& fullName() const { return _fullName; }
    [[nodiscard]] bool isBold() const { return _bold; }
    [[nodiscard]] bool isItalic() const { return _italic; }
    [[nodiscard]] int unitsPerEm() const { return _unitsPerEm; }
    /// Height above the baseline, font units.
    [[nodiscard]] int ascenderUnits() const { return _ascender; }
    /// Depth below the baseline, font units, positive.
    [[nodiscard]] int descenderUnits() const { return _descender; }
    /// Top of the underline below the baseline and its thickness, font units, both positive.
    [[nodiscard]] int underlineOffsetUnits() const { return _underlineOffset; }
    [[nodiscard]] int underlineThicknessUnits() const { return _underlineThickness; }
    /// Why the face's metrics are out of all measure: an advance, the ascent, the descent or the line gap spans
    /// more than MAX_METRIC_EMS ems; empty when all are within. A text's lines and bitmap grow with them, so the
    /// font registry refuses such a face as it refuses one that does not load.
    [[nodiscard]] const std::string& metricsFault() const { return _metricsFault; }

    /// Whether the face has a glyph of its own for the code point.
    [[nodiscard]] bool hasGlyph(char32_t codePoint) const;
    /// The glyph that draws a code point: its own, else a plain mark the face has (’ as '), else the
    /// missing-glyph box. Cached per face.
    [[nodiscard]] Glyph glyphFor(char32_t codePoint);
    /// The glyph's advance drawn at an em size in pixels: a face of bitmaps takes it from the strike it draws.
    [[nodiscard]] double advancePx(const Glyph& glyph, double sizePx);
    /// The glyph's coverage at an em size in pixels, optionally emboldened or slanted (for a bold or
    /// italic format on a face without one; a strike's glyph is styled once scaled). A face of bitmaps draws its
    /// strike nearest the size, scaled to it. Empty for an empty glyph, for one whose own box, at that size, is wider
    /// or taller than MAX_GLYPH_EMS ems, and for a strike's glyph of more than MAX_STRIKE_GLYPH_PIXELS, which stderr
    /// reports once a face. The reference is valid until the next call: the cache is bounded.
    [[nodiscard]] const GlyphBitmap& rasterise(std::uint32_t glyphIndex, double sizePx, bool emboldened, bool slanted);

    /// Ems a glyph may span each way; the game's fonts stay within 1.8 (their widest glyph, before styling).
    static constexpr int MAX_GLYPH_EMS = 8;
    /// Ems an advance, the ascent, the descent or the line gap may span; the game's fonts stay within 1.9 (their
    /// widest advance).
    static constexpr int MAX_METRIC_EMS = 8;
    /// Pixels a strike's glyph may have, read at any size: the largest of real fonts is a colour emoji's 136 x 128
    /// (17,408), and each pixel read costs as a picture's does.
    static constexpr long MAX_STRIKE_GLYPH_PIXELS = 256 * 256;
    /// Pixels a strike's em may span in a face of bitmaps; real strikes reach 109 (colour emoji), 32 (pixel fonts).
    static constexpr int MAX_STRIKE_EM_PX = 256;

private:
    FontFace(std::shared_ptr<FT_LibraryRec_> library, FT_FaceRec_* face, std::unique_ptr<CharacterMap> characters,
             std::string sourceName, std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    [[nodiscard]] static std::shared_ptr<FontFace> open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                        const std::string& sourceName);
    void readNames();
    /// A glyph's advance in font units (a face of bitmaps: 64ths of a pixel of its first strike); 0 when it cannot
    /// be read.
    [[nodiscard]] int advanceUnitsOf(std::uint32_t glyphIndex);
    /// A glyph's advance in a strike, 26.6 pixels of it; 0 when it cannot be read.
    [[nodiscard]] int strikeAdvance26(std::uint32_t glyphIndex, int strike);
    /// The first metric of the face past MAX_METRIC_EMS, said as metricsFault says it; empty when none is.
    [[nodiscard]] std::string findMetricsFault();
    /// Whether a glyph's box fits the bound at an em, all in one unit; says so once a face when not.
    [[nodiscard]] bool fitsTheBound(std::uint32_t glyphIndex, double width, double height, double em);
    /// Whether a strike's glyph, measured, has at most MAX_STRIKE_GLYPH_PIXELS; says so once a face when not.
    [[nodiscard]] bool fitsTheStrikeBound(std::uint32_t glyphIndex, const FT_Glyph_Metrics_& metrics);
    /// Whether FreeType's bitmap of a glyph can be read; says why once a face when not.
    [[nodiscard]] bool isReadable(std::uint32_t glyphIndex, const FT_Bitmap_& bitmap);
    /// Names the face and the glyph on stderr, once a face, for a glyph that draws as nothing: "glyph 4 is <why>;
    /// <which> draw as nothing".
    void reportUndrawable(std::uint32_t glyphIndex, const std::string& why, const char* which);
    /// A strike's em, 26.6 pixels.
    [[nodiscard]] long strikeEm26(int strike) const;
    [[nodiscard]] int nearestStrike(long size26) const;
    [[nodiscard]] bool selectStrike(int strike);
    void rasteriseStrike(std::uint32_t glyphIndex, long size26, double em26, bool emboldened, bool slanted,
                         GlyphBitmap& out);
    /// The glyph FreeType loaded, a bitmap, scaled and styled into out.
    void readStrikeGlyph(std::uint32_t glyphIndex, double scale, double sizePx, bool emboldened, bool slanted,
                         GlyphBitmap& out);

    std::shared_ptr<FT_LibraryRec_> _library; // outlives the face
    FT_FaceRec_* _face = nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> _bytes; // backing store of a face read from memory
    std::unique_ptr<CharacterMap> _characters;
    std::string _sourceName;
    std::string _familyName;
    std::string _styleName;
    std::string _fullName;
    bool _bold = false;
    bool _italic = false;
    int _unitsPerEm = 1000;
    int _ascender = 0;
    int _descender = 0;
    int _underlineOffset = 0;
    int _underlineThickness = 0;
    long _sizeSet = -1;  // 26.6 em size an outline face is scaled to now
    int _strikeSet = -1; // the strike a face of bitmaps has selected now
    bool _undrawableReported = false;
    std::string _metricsFault;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<std::uint64_t, GlyphBitmap> _bitmaps;
    std::unordered_map<std::uint64_t, int> _strikeAdvances; // 26.6, by strike << 32 | glyph
};
} // namespace kit
