#include "kit/text/FontFace.h"

#include "kit/text/TestBitmapFont.h"
#include "kit/text/TestFont.h"

#include "support/ErrorMessage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using support::errorMessageOf;

namespace
{
// Installed by scripts/setup (fonts-dejavu-core, fonts-freefont-otf).
const std::string DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string FREE_SANS_OTF = "/usr/share/fonts/opentype/freefont/FreeSans.otf";

std::shared_ptr<kit::FontFace> testFace(const testfont::Options& options = {})
{
    return kit::FontFace::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(testfont::build(options)),
                                    "test font");
}

// Made with TestFont: units per em 18 and a missing-glyph box of 878 x 1267 ems.
const std::string TALL_MISSING_GLYPH = std::string(MARROWICK_TEST_DATA) + "/kit/fonts-\xC3\xA9/tall-missing-glyph.ttf";

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::shared_ptr<kit::FontFace> faceOf(std::vector<std::uint8_t> bytes, const std::string& name)
{
    return kit::FontFace::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), name);
}

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// A glyph's coverage as rows of '#' (255), '+' (128) and '.' (0), anything else '?'.
std::vector<std::string> pictureOf(const kit::GlyphBitmap& bitmap)
{
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.height; ++y)
    {
        std::string row;
        for (int x = 0; x < bitmap.width; ++x)
        {
            const int c = bitmap.coverage.at(static_cast<std::size_t>(y * bitmap.width + x));
            row += c == 255 ? '#' : c == 128 ? '+' : c == 0 ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The ways a text draws a glyph: plain, emboldened, slanted.
constexpr struct
{
    bool emboldened, slanted;
} STYLES[] = {{false, false}, {true, false}, {false, true}};

} // namespace

TEST(FontFace, ReadsTheUnitsOfTrueTypeAndCffFaces)
{
    // Values from the fonts' own head, hhea and hmtx tables.
    const auto dejavu = kit::FontFace::fromFile(DEJAVU_SANS);
    EXPECT_EQ(dejavu->unitsPerEm(), 2048);
    EXPECT_EQ(dejavu->ascenderUnits(), 1901);
    EXPECT_EQ(dejavu->descenderUnits(), 483);
    EXPECT_EQ(dejavu->glyphFor(U'a').advanceUnits, 1255);
    EXPECT_EQ(dejavu->glyphFor(U' ').advanceUnits, 651);
    EXPECT_EQ(dejavu->fullName(), "DejaVu Sans");

    const auto freeSans = kit::FontFace::fromFile(FREE_SANS_OTF);
    EXPECT_EQ(freeSans->unitsPerEm(), 1000);
    EXPECT_EQ(freeSans->glyphFor(U'a').advanceUnits, 543);
    EXPECT_EQ(freeSans->glyphFor(U'H').advanceUnits, 721);
}

TEST(FontFace, NamesAndStyleComeFromTheNameTableAndFlags)
{
    const auto plain = testFace();
    EXPECT_EQ(plain->familyName(), "Marrowick Test");
    EXPECT_EQ(plain->styleName(), "Small");
    EXPECT_EQ(plain->fullName(), "Marrowick Test Small");
    EXPECT_FALSE(plain->isBold());
    EXPECT_FALSE(plain->isItalic());

    const auto boldItalic = testFace({"Marrowick Test", "Bold Italic", true, true});
    EXPECT_TRUE(boldItalic->isBold());
    EXPECT_TRUE(boldItalic->isItalic());
}

TEST(FontFace, TypographicMarksFallBackToPlainGlyphsTheFaceHas)
{
    const auto face = testFace();
    const auto apostrophe = face->glyphFor(U'\'');
    const auto quote = face->glyphFor(U'"');
    const struct
    {
        char32_t mark;
        kit::FontFace::Glyph plain;
    } CASES[] = {
        {U'\u2019', apostrophe}, // right single quote, the typographic apostrophe
        {U'\u2018', apostrophe},           {U'\u201C', quote}, {U'\u201D', quote}, {U'\u2014', face->glyphFor(U'-')},
        {U'\u00A0', face->glyphFor(U' ')},
    };
    for (const auto& c : CASES)
    {
        EXPECT_FALSE(face->hasGlyph(c.mark)) << std::hex << static_cast<unsigned>(c.mark);
        const auto glyph = face->glyphFor(c.mark);
        EXPECT_EQ(glyph.index, c.plain.index) << std::hex << static_cast<unsigned>(c.mark);
        EXPECT_EQ(glyph.advanceUnits, c.plain.advanceUnits) << std::hex << static_cast<unsigned>(c.mark);
    }
    EXPECT_NE(apostrophe.index, 0u);
    EXPECT_EQ(apostrophe.advanceUnits, 300);

    // A face with its own typographic apostrophe keeps it (DejaVu: 651 units against 563 for ').
    const auto dejavu = kit::FontFace::fromFile(DEJAVU_SANS);
    EXPECT_TRUE(dejavu->hasGlyph(U'\u2019'));
    EXPECT_EQ(dejavu->glyphFor(U'\u2019').advanceUnits, 651);
    EXPECT_EQ(dejavu->glyphFor(U'\'').advanceUnits, 563);
}

TEST(FontFace, ACharacterWithoutAnySubstituteUsesTheMissingGlyphBox)
{
    const auto face = testFace();
    const auto glyph = face->glyphFor(U'z');
    EXPECT_EQ(glyph.index, 0u);
    EXPECT_EQ(glyph.advanceUnits, 500);
}

TEST(FontFace, RasterisesAPixelAlignedSquareAsFullCoverage)
{
    // 'a' covers (0,0)-(500,500) units: at 10 pixels an em, a 5 x 5 square standing on the baseline.
    const auto face = testFace();
    const auto& bitmap = face->rasterise(face->glyphFor(U'a').index, 10, false, false);
    EXPECT_EQ(bitmap.left, 0);
    EXPECT_EQ(bitmap.top, 5);
    ASSERT_EQ(bitmap.width, 5);
    ASSERT_EQ(bitmap.height, 5);
    for (std::uint8_t coverage : bitmap.coverage)
        EXPECT_EQ(coverage, 255);

    const auto& space = face->rasterise(face->glyphFor(U' ').index, 10, false, false);
    EXPECT_EQ(space.width * space.height, 0);
    const auto& emboldened = face->rasterise(face->glyphFor(U'a').index, 10, true, false);
    EXPECT_GT(emboldened.width, 5);
}

TEST(FontFace, LoadFailuresNameTheFileOrSource)
{
    const support::TempFolder folder("marrowick-polices-é-");
    const std::string garbage = folder.file("not-a-font.ttf");
    std::ofstream(garbage) << "this is no font";

    EXPECT_NE(errorMessageOf([&] { (void)kit::FontFace::fromFile(garbage); }).find(garbage), std::string::npos);
    const std::string missing = folder.file("missing.otf");
    EXPECT_NE(errorMessageOf([&] { (void)kit::FontFace::fromFile(missing); }).find(missing), std::string::npos);
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3, 4});
    EXPECT_NE(errorMessageOf([&] { (void)kit::FontFace::fromBytes(bytes, "KIT_font_broken"); }).find("KIT_font_broken"),
              std::string::npos);
}

TEST(FontFace, LoadsFromAFileUnderANonAsciiFolder)
{
    const auto path = testfont::writeFile("Boîte.ttf");
    EXPECT_EQ(kit::FontFace::fromFile(path)->fullName(), "Marrowick Test Small");
}

TEST(FontFace, AGlyphOfManyEmsDrawsAsNothingAndTheFontIsNamedOnce)
{
    const auto face = kit::FontFace::fromFile(TALL_MISSING_GLYPH);
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame)
        for (const char32_t c : {U'z', U'\u2603', U'a', U'W'})
            for (const double size : {12.0, 24.0, 1.0, 0.5, 300.0})
                for (const auto& style : STYLES)
                {
                    const auto& bitmap =
                        face->rasterise(face->glyphFor(c).index, size, style.emboldened, style.slanted);
                    EXPECT_EQ(bitmap.width, 0) << size;
                    EXPECT_EQ(bitmap.height, 0) << size;
                    EXPECT_TRUE(bitmap.coverage.empty()) << size;
                }
    const auto lines = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(TALL_MISSING_GLYPH), std::string::npos) << lines[0];
    // The box draws nothing, yet still takes its place in a line.
    EXPECT_EQ(face->glyphFor(U'z').index, 0u);
    EXPECT_EQ(face->glyphFor(U'z').advanceUnits, 9);
}

TEST(FontFace, AGlyphDrawsUpToEightEmsEachWay)
{
    // At 10 px an em, one pixel is 100 units: 8,000 units are the 80 px of 8 ems.
    const struct
    {
        const char* label;
        int advance;
        testfont::Box box;
        double size;
        int left, top, width, height; // 0 x 0: drawn as nothing
    } CASES[] = {
        {"8 ems tall", 500, {0, 0, 500, 8000}, 10, 0, 80, 5, 80},
        {"a unit more", 500, {0, 0, 500, 8001}, 10, 0, 0, 0, 0},
        {"8 ems wide, from 4 ems left of the pen", 500, {-4000, 0, 4000, 500}, 10, -40, 5, 80, 5},
        {"a unit wider", 500, {-4000, 0, 4001, 500}, 10, 0, 0, 0, 0},
        {"at 1 px: 8 ems are 8 px", 500, {0, 0, 500, 8000}, 1, 0, 8, 1, 8},
        {"at 1 px, a 64th of a pixel more", 500, {0, 0, 500, 8016}, 1, 0, 0, 0, 0},
        {"at 400 px", 500, {0, 0, 500, 8000}, 400, 0, 3200, 200, 3200},
        {"a huge advance", 65535, {100, 0, 400, 600}, 10, 1, 6, 3, 6},
        {"a huge negative bearing", 500, {-32700, 0, -32400, 600}, 10, -327, 6, 3, 6},
        {"a huge negative bearing, 8 ems wide", 500, {-32700, 0, -24700, 600}, 10, -327, 6, 80, 6},
    };
    for (const auto& c : CASES)
    {
        testfont::Options options;
        options.missingAdvance = c.advance;
        options.missingBox = c.box;
        const auto face = testFace(options);
        const kit::FontFace::Glyph glyph = face->glyphFor(U'z');
        EXPECT_EQ(glyph.advanceUnits, c.advance) << c.label;
        testing::internal::CaptureStderr();
        for (const auto& style : STYLES)
        {
            const auto& bitmap = face->rasterise(glyph.index, c.size, style.emboldened, style.slanted);
            if (style.emboldened || style.slanted)
            {
                // The font's own box is what is bounded: a styled glyph draws, or not, as the plain one does.
                EXPECT_EQ(bitmap.width > 0, c.width > 0) << c.label;
                continue;
            }
            EXPECT_EQ(bitmap.left, c.left) << c.label;
            EXPECT_EQ(bitmap.top, c.top) << c.label;
            EXPECT_EQ(bitmap.width, c.width) << c.label;
            EXPECT_EQ(bitmap.height, c.height) << c.label;
            EXPECT_EQ(bitmap.coverage.size(), static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height))
                << c.label;
        }
        EXPECT_EQ(linesOf(testing::internal::GetCapturedStderr()).size(), c.width > 0 ? 0u : 1u) << c.label;
    }
}

TEST(FontFace, APictureGlyphDrawsAtTheSizeAskedAndIsBoundedAgainstIt)
{
    // A face of pictures only (an sbix strike at 12 px an em): 'a' is a black square standing on the baseline,
    // scaled from its strike to the size asked, and 8 ems at that size are its bound. A picture past it is not
    // decoded (4000 x 4000 px would be 64 MB).
    const struct
    {
        int side;
        double size;
        int width; // and height; 0: drawn as nothing
    } CASES[] = {
        {96, 12, 96}, {96, 1, 8}, {96, 30, 240}, {12, 30, 30}, {97, 12, 0}, {97, 30, 0}, {4000, 12, 0},
    };
    for (const auto& c : CASES)
    {
        testfont::Options options;
        options.strikePpem = 12;
        options.strikeSide = c.side;
        const auto face = testFace(options);
        testing::internal::CaptureStderr();
        const auto& bitmap = face->rasterise(face->glyphFor(U'a').index, c.size, false, false);
        EXPECT_EQ(bitmap.width, c.width) << c.side << " px at " << c.size;
        EXPECT_EQ(bitmap.height, c.width) << c.side << " px at " << c.size;
        if (c.width > 0)
        {
            EXPECT_EQ(bitmap.top, c.width);
            EXPECT_EQ(bitmap.left, 0);
            // Black and opaque: full ink, all over.
            EXPECT_EQ(std::count(bitmap.coverage.begin(), bitmap.coverage.end(), 255), c.width * c.width)
                << c.side << " px at " << c.size;
        }
        EXPECT_EQ(linesOf(testing::internal::GetCapturedStderr()).size(), c.width > 0 ? 0u : 1u) << c.side;
    }
}

TEST(FontFace, AFaceOfTwoStrikesDrawsTheNearestScaled)
{
    // A square of one em at 12 px an em and one of three quarters at 48: which strike drew shows in the size.
    testfont::Options options;
    options.strikePpem = 12;
    options.strikeSide = 12;
    options.secondStrikePpem = 48;
    options.secondStrikeSide = 36;
    const auto face = testFace(options);
    const struct
    {
        double size;
        int width;
    } CASES[] = {
        {12, 12},
        {16, 16},
        {29, 29},
        {40, 30},
        {48, 36},
        {96, 72},
        // As near to both: the larger, scaled down, and 22.5 px wide.
        {30, 23},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(face->rasterise(face->glyphFor(U'a').index, c.size, false, false).width, c.width) << c.size;
}

TEST(FontFace, AStrikeDrawsAtTheSizeAskedAsAnOutlineOfItsPixelsWould)
{
    // A 12 px strike, in each kind of file FreeType reads one from: 'a' is 4 x 6 px with a hole, 'b' 2 x 8 px from
    // a column right of the pen to 2 rows below the baseline, both 6 px wide.
    const auto strike = testfont::smallStrike();
    const struct
    {
        const char* kind;
        std::vector<std::uint8_t> bytes;
    } KINDS[] = {
        {"BDF", bytesOf(testfont::bdf(strike))},
        {"PCF", testfont::pcf(strike)},
        {"PCF compressed with gzip", testfont::gzippedPcf(strike)},
        {"PCF compressed with LZW", testfont::lzwCompressed(testfont::pcf(strike))},
    };
    const std::string FULL = "##########", HOLE = "##+....+##";
    const struct
    {
        double size;
        char32_t letter;
        int left, top;
        std::vector<std::string> rows;
    } CASES[] = {
        {12, U'a', 0, 6, {"####", "####", "#..#", "#..#", "####", "####"}},
        // 2.5 px for each pixel of the strike: where a pixel's edge falls inside one, it covers half of it.
        {30, U'a', 0, 15, {FULL, FULL, FULL, FULL, FULL, HOLE, HOLE, HOLE, HOLE, HOLE, FULL, FULL, FULL, FULL, FULL}},
        {30, U'b', 2, 15, std::vector<std::string>(20, "+####+")},
        // Four pixels of the strike to one.
        {6, U'a', 0, 3, {"##", "++", "##"}},
    };
    for (const auto& kind : KINDS)
    {
        const auto face = faceOf(kind.bytes, kind.kind);
        // 64ths of a strike pixel: its em and line are the strike's, at every size.
        EXPECT_EQ(face->unitsPerEm(), 12 * 64) << kind.kind;
        EXPECT_EQ(face->ascenderUnits(), 10 * 64) << kind.kind;
        EXPECT_EQ(face->descenderUnits(), 2 * 64) << kind.kind;
        EXPECT_EQ(face->glyphFor(U'a').advanceUnits * 30.0 / face->unitsPerEm(), 15.0) << kind.kind;
        EXPECT_EQ(face->metricsFault(), "") << kind.kind;
        for (const auto& c : CASES)
        {
            const auto& bitmap = face->rasterise(face->glyphFor(c.letter).index, c.size, false, false);
            EXPECT_EQ(bitmap.left, c.left) << kind.kind << " at " << c.size;
            EXPECT_EQ(bitmap.top, c.top) << kind.kind << " at " << c.size;
            EXPECT_EQ(pictureOf(bitmap), c.rows) << kind.kind << " at " << c.size;
        }
    }
}

TEST(FontFace, ACompressedFaceUnpacksToNoMoreThanAFontFileMayHold)
{
    // 52 solid letters of a 4000 px strike: 101 KB compressed, 104 MB unpacked, past the 32 MiB of a font file.
    const std::string refused =
        errorMessageOf([] { (void)faceOf(testfont::gzippedPcf(testfont::solidLetters(4000, 52)), "letters.pcf.gz"); });
    EXPECT_EQ(refused, "letters.pcf.gz: the gzip-compressed font unpacks to more than the 32 MiB a font may hold");

    // Two of them unpack to 4 MB, inside the cap; a strike of 4000 px an em is past what a strike may span.
    EXPECT_EQ(errorMessageOf([] { (void)faceOf(testfont::gzippedPcf(testfont::solidLetters(4000, 2)), "two"); }),
              "two: its strike of 4000 px an em is past the 256 px a strike's em may span");

    // A strike of 250 px draws at the size asked: a letter at 20 px is 20 px, standing 16 px above the baseline.
    const auto large = faceOf(testfont::gzippedPcf(testfont::solidLetters(250, 2)), "250 px");
    const auto& letter = large->rasterise(large->glyphFor(U'B').index, 20, false, false);
    EXPECT_EQ(letter.top, 16);
    EXPECT_EQ(pictureOf(letter), std::vector<std::string>(20, std::string(20, '#')));
}

TEST(FontFace, EachKindOfFontFileLoadsOrIsRefusedForItsOwnReason)
{
    const auto font = testfont::build();
    const struct
    {
        const char* kind;
        std::vector<std::uint8_t> bytes;
        const char* fullName;
    } LOADS[] = {
        {"TrueType", testfont::readFile(DEJAVU_SANS), "DejaVu Sans"},
        {"OpenType (CFF)", testfont::readFile(FREE_SANS_OTF), "FreeSans"},
        {"a collection", testfont::collectionOf(font), "Marrowick Test Small"},
        {"WOFF", testfont::woffOf(font), "Marrowick Test Small"},
        // A real 12 px strike, compressed with gzip (fonts-spleen, installed by scripts/setup).
        {"PCF compressed with gzip", testfont::readFile("/usr/share/fonts/X11/misc/spleen-6x12.pcf.gz"), "Spleen"},
    };
    for (const auto& c : LOADS)
    {
        ASSERT_FALSE(c.bytes.empty()) << c.kind;
        EXPECT_EQ(errorMessageOf([&] { EXPECT_EQ(faceOf(c.bytes, c.kind)->fullName(), c.fullName) << c.kind; }),
                  support::NOTHING_THROWN)
            << c.kind;
    }

    std::vector<std::uint8_t> bzip2 = bytesOf("BZh91AY&SY");
    bzip2.resize(64, 0);
    // The collection's last table is post's, of 32 bytes.
    std::vector<std::uint8_t> cutCollection = testfont::collectionOf(font);
    cutCollection.resize(cutCollection.size() - 4);
    const std::string bdf = testfont::bdf(testfont::smallStrike());
    const std::vector<std::uint8_t> pcf = testfont::pcf(testfont::smallStrike());
    const std::vector<std::uint8_t> gzipped = testfont::gzippedPcf(testfont::solidLetters(12, 52));
    const auto half = static_cast<std::ptrdiff_t>(gzipped.size() / 2);
    const struct
    {
        const char* kind;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    } REFUSED[] = {
        // FreeType's words, which for these bytes are its reader's.
        {"no font", bytesOf("this is no font"), "not a font file: invalid stream operation"},
        // FreeType reads only PCF fonts compressed.
        {"TrueType compressed with gzip", testfont::gzipped(font),
         "the gzip-compressed font holds no PCF font, the only kind read compressed"},
        {"bzip2", bzip2, "the bzip2-compressed font cannot be read: this FreeType is built without bzip2"},
        {"WOFF that would unpack to 2 GB", testfont::woffOf(font, 0x7FFFFFFF),
         "the WOFF font unpacks to 2147483647 bytes, past the 32 MiB a font may hold"},
        {"a collection cut short", cutCollection,
         "the font file is cut short: its table \"post\" ends at byte " + std::to_string(cutCollection.size() + 4) +
             " of " + std::to_string(cutCollection.size())},
        {"BDF cut short", bytesOf(bdf.substr(0, bdf.find("ENDPROPERTIES"))), "the BDF font does not load: "},
        {"PCF cut short", std::vector<std::uint8_t>(pcf.begin(), pcf.begin() + 64), "the PCF font does not load: "},
        {"PCF compressed with gzip, cut in half", std::vector<std::uint8_t>(gzipped.begin(), gzipped.begin() + half),
         "the gzip-compressed font holds a PCF font cut short: its stream ends after "},
    };
    for (const auto& c : REFUSED)
        EXPECT_EQ(errorMessageOf([&] { (void)faceOf(c.bytes, "font.file"); }).substr(0, 11 + c.reason.size()),
                  "font.file: " + c.reason)
            << c.kind;
}

TEST(FontFace, AnAdvanceOrLineMetricPastEightEmsIsNamed)
{
    // The shipped face has 2048 units an em: 8 ems are 16,384 units. Its own widest advance is 1.87 ems.
    const std::vector<std::uint8_t> shipped = testfont::readFile(testfont::SHIPPED_FONT);
    ASSERT_FALSE(shipped.empty());
    const auto field = [&shipped](std::size_t offset, int value)
    { return testfont::patched(shipped, "hhea", offset, value); };
    const struct
    {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* fault; // "" for none
    } CASES[] = {
        {"as shipped", shipped, ""},
        {"an em of 16 units: the ascent of 1901 units is 118.8 ems", testfont::damagedFonts()[0].bytes,
         "the ascent spans 118.9 ems, past the 8 ems a font's metrics may span"},
        {"an ascent of 8 ems", field(testfont::HHEA_ASCENDER, 16384), ""},
        {"an ascent a unit more", field(testfont::HHEA_ASCENDER, 16385), "the ascent spans 8.001 ems"},
        {"a descent of 8 ems", field(testfont::HHEA_DESCENDER, -16384), ""},
        {"a descent a unit more", field(testfont::HHEA_DESCENDER, -16385), "the descent spans 8.001 ems"},
        {"a line gap of 8 ems", field(testfont::HHEA_LINE_GAP, 16384), ""},
        {"a line gap a unit more", field(testfont::HHEA_LINE_GAP, 16385), "the line gap spans 8.001 ems"},
        {"every advance 8 ems", testfont::withAdvances(shipped, 16384), ""},
        {"every advance a unit more", testfont::withAdvances(shipped, 16385),
         "the advance of glyph 0 spans 8.001 ems, past the 8 ems"},
        // 65535 units are 32 ems; the header's widest advance is left as it was.
        {"every advance 65535", testfont::withAdvances(shipped, 65535), "the advance of glyph 0 spans 32 ems"},
    };
    for (const auto& c : CASES)
    {
        const auto face =
            kit::FontFace::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(c.bytes), "damaged");
        if (*c.fault == '\0')
            EXPECT_EQ(face->metricsFault(), "") << c.label;
        else
            EXPECT_TRUE(face->metricsFault().starts_with(c.fault)) << c.label << ": " << face->metricsFault();
    }

    // An advance alone past the bound, in the test font: its missing-glyph box is 65.5 ems wide at 1000 an em.
    testfont::Options wide;
    wide.missingAdvance = 65535;
    EXPECT_TRUE(testFace(wide)->metricsFault().starts_with("the advance of glyph 0 spans 65.5"))
        << testFace(wide)->metricsFault();
}

namespace
{
// A strike whose glyphs are solid blocks told apart by their widths, 2, 4 and 6 px, at the codes given.
testfont::BitmapFont blocksAt(const std::string& registry, const std::string& encoding,
                              std::initializer_list<char32_t> codes)
{
    testfont::BitmapFont font;
    font.registry = registry;
    font.encoding = encoding;
    int width = 2;
    for (const char32_t code : codes)
    {
        font.glyphs.push_back({code, width + 1, 0, 6, width, 6, {}});
        width += 2;
    }
    return font;
}
} // namespace

TEST(FontFace, AFaceInALegacyEncodingDrawsEachCharacterItHolds)
{
    // Each font holds three characters at their codes in its encoding: drawn at 30 px, 2.5 times its 12 px strike,
    // each is its own block, 5, 10 or 15 px wide. A character the encoding lacks has no glyph.
    const struct
    {
        const char* registry;
        const char* encoding;
        std::initializer_list<char32_t> codes;
        char32_t characters[3];
        char32_t lacking;
    } CASES[] = {
        {"ISO8859", "2", {0xA3, 0xB1, U'a'}, {U'Ł', U'ą', U'a'}, U'£'},
        {"KOI8", "R", {0xC1, 0xE1, U'z'}, {U'а', U'А', U'z'}, U'ą'},
        {"Microsoft", "CP1251", {0xE0, 0xC0, U'?'}, {U'а', U'А', U'?'}, U'Ł'},
        {"JISX0208.1983", "0", {0x2422, 0x2121, 0x3021}, {U'あ', U'\u3000', U'亜'}, U'a'},
        {"KSC5601.1987", "0", {0x3021, 0x2422, 0x2121}, {U'가', U'ㄲ', U'\u3000'}, U'あ'},
        {"GB2312.1980", "0", {0x3021, 0x2422, 0x2121}, {U'啊', U'あ', U'\u3000'}, U'가'},
        {"ISO646.1991", "IRV", {U'A', U'~', U' '}, {U'A', U'~', U' '}, U'é'},
    };
    for (const auto& c : CASES)
    {
        const auto font = blocksAt(c.registry, c.encoding, c.codes);
        const struct
        {
            const char* kind;
            std::vector<std::uint8_t> bytes;
        } KINDS[] = {{"PCF", testfont::pcf(font)}, {"BDF", bytesOf(testfont::bdf(font))}};
        for (const auto& kind : KINDS)
        {
            const std::string label = std::string(c.registry) + "-" + c.encoding + " " + kind.kind;
            const auto face = faceOf(kind.bytes, label);
            for (int i = 0; i < 3; ++i)
            {
                ASSERT_TRUE(face->hasGlyph(c.characters[i])) << label << " " << i;
                const auto& bitmap = face->rasterise(face->glyphFor(c.characters[i]).index, 30, false, false);
                EXPECT_EQ(bitmap.width, 5 * (i + 1)) << label << " " << i;
                EXPECT_EQ(bitmap.height, 15) << label << " " << i;
            }
            EXPECT_FALSE(face->hasGlyph(c.lacking)) << label;
            EXPECT_EQ(face->glyphFor(c.lacking).index, 0u) << label;
        }
    }
}

TEST(FontFace, AWindowsFontDrawsTheCharactersOfItsCharset)
{
    // As the X fonts above, in a Windows FNT of 12 px.
    const struct
    {
        int charset;
        std::initializer_list<char32_t> codes;
        char32_t characters[3];
        char32_t lacking;
    } CASES[] = {
        {238, {0xA3, 0xB9, U'a'}, {U'Ł', U'ą', U'a'}, U'£'}, // Central European, CP1250
        {204, {0xE0, 0xC0, U'z'}, {U'а', U'А', U'z'}, U'ą'}, // Cyrillic, CP1251
        {0, {0xA3, 0xE9, U'?'}, {U'£', U'é', U'?'}, U'Ł'},   // Western, CP1252
    };
    for (const auto& c : CASES)
    {
        const auto face = faceOf(testfont::fnt(blocksAt("", "", c.codes), c.charset), "font.fnt");
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE(face->hasGlyph(c.characters[i])) << c.charset << " " << i;
            EXPECT_EQ(face->rasterise(face->glyphFor(c.characters[i]).index, 30, false, false).width, 5 * (i + 1))
                << c.charset << " " << i;
        }
        EXPECT_EQ(face->glyphFor(c.lacking).index, 0u) << c.charset;
    }
}

TEST(FontFace, AFaceWhoseEncodingCannotBeMappedIsRefusedByName)
{
    const struct
    {
        std::vector<std::uint8_t> bytes;
        const char* refusal;
    } CASES[] = {
        {testfont::pcf(blocksAt("FontSpecific", "0", {U'a'})),
         "font: the font's encoding, FontSpecific-0, is a set of its own: no character can be mapped to it"},
        {testfont::pcf(blocksAt("Marrowick", "Private", {U'a'})),
         "font: the font's encoding, Marrowick-Private, is none iconv converts to: its characters cannot be mapped"},
        {testfont::fnt(blocksAt("", "", {U'a'}), 2),
         "font: the font's encoding, Windows charset 2, is a set of its own: no character can be mapped to it"},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(errorMessageOf([&] { (void)faceOf(c.bytes, "font"); }), c.refusal);
}

TEST(FontFace, AGreyStrikeOfEveryDepthDrawsItsLevels)
{
    // 'a' in one strike at 30 px an em, of 2, 4 or 8 bits a pixel: at 30 px it is drawn as it is, and at 60 px each
    // pixel covers four. An outline face draws its strike at exactly its size, in place of the outline's 15 px square.
    // '#' full, ':' two thirds, '.' a third.
    const std::vector<std::string> AT_30 = {"####", "..::", "#  #"};
    const std::vector<std::string> AT_60 = {"########", "########", "....::::", "....::::", "##    ##", "##    ##"};
    for (const int depth : {2, 4, 8})
        for (const bool bitmapOnly : {true, false})
        {
            testfont::Options options;
            options.greyStrikes = {{30, depth, 5}};
            options.bitmapOnly = bitmapOnly;
            const auto face = testFace(options);
            const std::string label = std::to_string(depth) + " bits" + (bitmapOnly ? ", bitmaps only" : "");
            const std::uint32_t a = face->glyphFor(U'a').index;
            const auto levels = [](const kit::GlyphBitmap& bitmap)
            {
                std::vector<std::string> rows = pictureOf(bitmap);
                for (std::size_t y = 0; y < rows.size(); ++y)
                    for (std::size_t x = 0; x < rows[y].size(); ++x)
                    {
                        const int c = bitmap.coverage[y * rows[y].size() + x];
                        rows[y][x] = c == 255 ? '#' : c == 170 ? ':' : c == 85 ? '.' : c == 0 ? ' ' : '?';
                    }
                return rows;
            };
            const auto& drawn = face->rasterise(a, 30, false, false);
            EXPECT_EQ(drawn.top, 3) << label;
            EXPECT_EQ(levels(drawn), AT_30) << label;
            if (bitmapOnly)
            {
                EXPECT_EQ(levels(face->rasterise(a, 60, false, false)), AT_60) << label;
            }
        }
}

TEST(FontFace, AStrikeGlyphPastItsPixelBoundIsNotReadAtAnySize)
{
    // At 256 px an em, a glyph of 256 x 256 px is the most a strike's glyph may have; one a column wider is within
    // every other bound at 30 px (1.004 ems) yet is not read: it draws as nothing, and stderr names it once.
    testfont::BitmapFont strike;
    strike.pixelSize = 256;
    strike.ascent = 256;
    strike.descent = 0;
    strike.glyphs = {{U'A', 256, 0, 256, 256, 256, {}}, {U'B', 257, 0, 256, 257, 256, {}}};
    testfont::Options atTheBound;
    atTheBound.strikePpem = 256;
    atTheBound.strikeSide = 256;
    testfont::Options pastIt = atTheBound;
    pastIt.strikeSide = 257;
    const struct
    {
        const char* label;
        std::vector<std::uint8_t> bytes;
        char32_t letter;
        int side; // drawn at 30 px; 0: as nothing
        const char* report;
    } CASES[] = {
        {"PCF, 256 x 256 px", testfont::pcf(strike), U'A', 30, ""},
        {"PCF, 257 x 256 px", testfont::pcf(strike), U'B', 0, "257 x 256 px"},
        {"sbix, 256 x 256 px", testfont::build(atTheBound), U'a', 30, ""},
        {"sbix, 257 x 257 px", testfont::build(pastIt), U'a', 0, "257 x 257 px"},
    };
    for (const auto& c : CASES)
    {
        const auto face = faceOf(c.bytes, "strike");
        testing::internal::CaptureStderr();
        for (int frame = 0; frame < 2; ++frame)
            for (const auto& style : STYLES)
            {
                const auto& bitmap =
                    face->rasterise(face->glyphFor(c.letter).index, 30, style.emboldened, style.slanted);
                EXPECT_EQ(bitmap.height > 0, c.side > 0) << c.label;
                if (!style.emboldened && !style.slanted)
                {
                    EXPECT_EQ(bitmap.width, c.side) << c.label;
                    EXPECT_EQ(bitmap.height, c.side) << c.label;
                }
            }
        const auto lines = linesOf(testing::internal::GetCapturedStderr());
        if (*c.report == '\0')
        {
            EXPECT_TRUE(lines.empty()) << c.label;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.label;
        EXPECT_TRUE(lines[0].starts_with("kit: strike: glyph ")) << lines[0];
        EXPECT_TRUE(lines[0].ends_with(std::string(" is a bitmap of ") + c.report +
                                       ", past the 65536 pixels a strike's glyph may have; glyphs that large draw as "
                                       "nothing"))
            << lines[0];
    }
}

TEST(FontFace, AStrikeWhoseSizeIsNoSizeOfItsGlyphsIsRefused)
{
    // A strike's em past 256 px is refused as it loads; one whose glyphs all fall under an eighth of it is named as a
    // face whose metrics are out of measure is, and the registry refuses it so.
    const auto letterAt = [](int pixelSize, int side)
    {
        testfont::BitmapFont font;
        font.pixelSize = pixelSize;
        font.ascent = side;
        font.descent = 0;
        font.glyphs = {{U'A', side, 0, side, side, side, {}}};
        return testfont::pcf(font);
    };
    testfont::Options sbix;
    sbix.strikePpem = 60000;
    sbix.strikeSide = 64;
    testfont::Options smallPictures;
    smallPictures.strikePpem = 200;
    smallPictures.strikeSide = 12;
    const struct
    {
        const char* label;
        std::vector<std::uint8_t> bytes;
        std::string refusal;     // at load; "" for none
        std::string metricFault; // "" for none
    } CASES[] = {
        {"PIXEL_SIZE 60000, which FreeType makes 32767", letterAt(60000, 12),
         "lie: its strike of 32767 px an em is past the 256 px a strike's em may span", ""},
        {"an sbix ppem of 60000", testfont::build(sbix),
         "lie: its strike of 60000 px an em is past the 256 px a strike's em may span", ""},
        {"PIXEL_SIZE 257", letterAt(257, 64), "lie: its strike of 257 px an em is past the 256 px", ""},
        {"PIXEL_SIZE 256", letterAt(256, 64), "", ""},
        {"12 px letters of a 200 px em", letterAt(200, 12), "",
         "its largest glyph spans 0.06 ems of its strike, under the 1/8 em a bitmap face's glyphs must reach"},
        {"12 px letters of a 96 px em: an eighth", letterAt(96, 12), "", ""},
        // Its advances are the outlines', scaled to 200 px an em: the pictures alone are measured.
        {"12 px pictures of a 200 px sbix em", testfont::build(smallPictures), "",
         "its largest glyph spans 0.06 ems of its strike, under the 1/8 em a bitmap face's glyphs must reach"},
    };
    for (const auto& c : CASES)
    {
        std::string fault;
        const std::string refusal = errorMessageOf([&] { fault = faceOf(c.bytes, "lie")->metricsFault(); });
        if (c.refusal.empty())
            EXPECT_EQ(refusal, support::NOTHING_THROWN) << c.label;
        else
            EXPECT_TRUE(refusal.starts_with(c.refusal)) << c.label << ": " << refusal;
        EXPECT_EQ(fault, c.metricFault) << c.label;
    }
}

TEST(FontFace, EachStrikeAdvancesByItsOwnMetrics)
{
    // 'a' advances 6 px in a 12 px strike and 8 px in a 14 px one: each size advances by the strike it draws with,
    // scaled, as its glyphs are.
    testfont::Options options;
    options.greyStrikes = {{12, 1, 6}, {14, 1, 8}};
    options.bitmapOnly = true;
    const auto face = testFace(options);
    const kit::FontFace::Glyph a = face->glyphFor(U'a');
    const struct
    {
        double size, advance;
    } CASES[] = {{12, 6}, {14, 8}, {28, 16}, {6, 3}, {13, 8 * 13 / 14.0}}; // 13: as near to both, the larger
    for (const auto& c : CASES)
        EXPECT_DOUBLE_EQ(face->advancePx(a, c.size), c.advance) << c.size;
}

TEST(FontFace, AStrikeIsEmboldenedAndSlantedOnceScaled)
{
    // 'b' of the 12 px strike, drawn at 30 px: 20 rows of "+####+" from 2 px right of the pen, 15 rows above the
    // baseline. Emboldened, a 24th of the em (1.25, a whole pixel) wider and taller, right and up; slanted, each row
    // a fifth of its height further right.
    const auto face = faceOf(testfont::pcf(testfont::smallStrike()), "strike");
    const std::uint32_t b = face->glyphFor(U'b').index;
    EXPECT_EQ(pictureOf(face->rasterise(b, 30, false, false)), std::vector<std::string>(20, "+####+"));
    const auto& bold = face->rasterise(b, 30, true, false);
    EXPECT_EQ(bold.left, 2);
    EXPECT_EQ(bold.top, 16);
    EXPECT_EQ(pictureOf(bold), std::vector<std::string>(21, "+#####+"));
    // The top row's middle stands 14.5 rows up and moves 2.9 px; the bottom one's 4.5 rows down, and moves -0.9 px:
    // each shares its ink between the two columns it lands across.
    const auto& slanted = face->rasterise(b, 30, false, true);
    EXPECT_EQ(slanted.left, 1);
    EXPECT_EQ(slanted.top, 15);
    ASSERT_EQ(slanted.width, 10);
    ASSERT_EQ(slanted.height, 20);
    const auto row = [&slanted](int y)
    {
        return std::vector<int>(slanted.coverage.begin() + y * slanted.width,
                                slanted.coverage.begin() + (y + 1) * slanted.width);
    };
    EXPECT_EQ(row(0), (std::vector<int>{0, 0, 0, 13, 141, 255, 255, 255, 242, 115}));
    EXPECT_EQ(row(19), (std::vector<int>{115, 242, 255, 255, 255, 141, 13, 0, 0, 0}));
}
