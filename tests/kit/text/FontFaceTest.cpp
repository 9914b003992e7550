#include "kit/text/FontFace.h"

#include "kit/text/TestFont.h"

#include "support/ErrorMessage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    const auto folder = std::filesystem::temp_directory_path() / "marrowick-polices-é";
    std::filesystem::create_directories(folder);
    const std::string garbage = (folder / "not-a-font.ttf").string();
    std::ofstream(garbage) << "this is no font";

    EXPECT_NE(errorMessageOf([&] { (void)kit::FontFace::fromFile(garbage); }).find(garbage), std::string::npos);
    const std::string missing = (folder / "missing.otf").string();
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
