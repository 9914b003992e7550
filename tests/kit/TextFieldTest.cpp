/*
 * Pins down how a text field measures, wraps, formats and draws text, by comparing it with exact
 * pixel numbers worked out from a small test font. The fixture empties the shared font library and
 * registers that font before a test, then empties it again afterwards, so a test starts from the
 * same fonts whatever ran earlier. Tests mostly get a red size 10 field from the fixture's helper,
 * change its properties, and read back metrics or the bitmap the field draws. The last two cases
 * hold the limits: boxes too large to back with pixels, and font files whose metrics cannot be
 * used.
 */
#include "kit/TextField.h"

#include "kit/BitmapData.h"
#include "kit/Font.h"
#include "kit/TextFormatAlign.h"
#include "kit/text/FontLibrary.h"
#include "kit/text/TestFont.h"

#include "support/TempFolder.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace
{
// The measuring case reads this file from disk, so its exact numbers depend on the font being
// installed at this path.
const std::string DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string TEST_FONT = "Marrowick Test Small";

class EmbeddedTestFont : public kit::Font
{
public:
    EmbeddedTestFont() { importFace(testfont::build(), "KIT_font_test"); }
};

// Every field draws with the test font at size 10 unless a case says otherwise: 'a' 5 px wide, a
// blank 2.5, lines 10 high (ascent 8, descent 2).
class TextFieldTest : public testing::Test
{
protected:
    // The reset has to come before the registration: the test font must be the first one
    // registered, because the unknown-font and damaged-font cases rely on it as the default face.
    void SetUp() override
    {
        kit::FontLibrary::instance().reset();
        kit::Font::registerFont(std::make_shared<EmbeddedTestFont>());
    }
    // The library is one shared instance, so a font left registered here would still be there for
    // whatever test runs next.
    void TearDown() override { kit::FontLibrary::instance().reset(); }

    // The default format is set before the text because new text takes the default format of that
    // moment; in the other order the code points would keep the format from before. The red
    // 0xFF0000 reads back from bitmaps as the opaque 0xFFFF0000.
    static std::shared_ptr<kit::TextField> field(const std::string& text, double size = 10)
    {
        auto f = std::make_shared<kit::TextField>();
        f->set_defaultTextFormat(kit::TextFormat(TEST_FONT, size, 0xFF0000u));
        f->set_text(text);
        return f;
    }
};
} // namespace

TEST_F(TextFieldTest, StartsAsTheLegacyDefaults)
{
    // Built directly rather than with field(), which would already have replaced the default
    // format.
    kit::TextField f;
    EXPECT_EQ(f.get_text(), "");
    EXPECT_EQ(f.get_width(), 100);
    EXPECT_EQ(f.get_height(), 100);
    EXPECT_EQ(f.get_autoSize(), kit::TextFieldAutoSize::NONE);
    EXPECT_FALSE(f.get_wordWrap());
    EXPECT_FALSE(f.get_multiline());
    EXPECT_TRUE(f.get_selectable());
    EXPECT_FALSE(f.get_embedFonts());
    const auto format = f.get_defaultTextFormat();
    EXPECT_EQ(format.size, 12);
    EXPECT_EQ(format.color, 0x000000u);
    EXPECT_EQ(format.bold, false);
    EXPECT_EQ(format.align, "left");
}

TEST_F(TextFieldTest, MeasuresAKnownFont)
{
    kit::TextField f;
    f.set_defaultTextFormat(kit::TextFormat(DEJAVU_SANS, 20.0));
    f.set_text("Hello, world");
    // DejaVu Sans advances sum to 12132 units of 2048: 12132 * 20 / 2048.
    EXPECT_DOUBLE_EQ(f.get_textWidth(), 118.4765625);
    // The width stays fractional, but the ascent of 19 and the descent of 5 are whole pixels.
    EXPECT_EQ(f.get_textHeight(), 19 + 5);
    EXPECT_EQ(f.get_numLines(), 1);

    f.set_autoSize(kit::TextFieldAutoSize::LEFT);
    // Auto-sizing rounds the text width up, 118.48 to 119, and adds the 2 px gutter on both sides;
    // rounding to nearest would give 118 and cut into the last glyph's advance.
    EXPECT_EQ(f.get_width(), 119 + 4);
    EXPECT_EQ(f.get_height(), 24 + 4);

    // A typographic apostrophe takes its own advance: 651 units against 563 for the plain one.
    f.set_text("\u2019");
    EXPECT_DOUBLE_EQ(f.get_textWidth(), 651 * 20 / 2048.0);
}

TEST_F(TextFieldTest, EmptyTextHasNoHeightAndOneLine)
{
    const auto f = field("");
    EXPECT_EQ(f->get_textHeight(), 0);
    EXPECT_EQ(f->get_textWidth(), 0);
    EXPECT_EQ(f->get_numLines(), 1);
    // The single line of an empty text still reports a full line height, ascent 8 plus descent 2,
    // although the text height is 0.
    EXPECT_EQ(f->getLineMetrics(0).height, 10);
    f->set_autoSize(kit::TextFieldAutoSize::LEFT);
    // With no text only the gutters remain, 2 + 2 both ways.
    EXPECT_EQ(f->get_width(), 4);
    EXPECT_EQ(f->get_height(), 4);

    f->set_text(" ");
    // A lone blank counts as text, so the height goes from 0 to a whole line.
    EXPECT_EQ(f->get_textHeight(), 10);
}

TEST_F(TextFieldTest, WrapsAtTheFieldWidthAndReportsLineMetrics)
{
    const auto f = field("aa aa aa");
    f->set_wordWrap(true);
    f->set_width(30); // 26 px of text: "aa aa" is 22.5
    // A second blank and the third "aa" would bring the line to 22.5 + 2.5 + 10 = 35, past the 26
    // available, so that word moves to a second line.
    EXPECT_EQ(f->get_numLines(), 2);
    EXPECT_EQ(f->get_textHeight(), 20);

    const auto first = f->getLineMetrics(0);
    EXPECT_DOUBLE_EQ(first.x, 2);
    // The blank at which the line wraps is not counted: four 'a' and one blank make 22.5, where a
    // trailing blank would make 25.
    EXPECT_DOUBLE_EQ(first.width, 22.5);
    EXPECT_EQ(first.ascent, 8);
    EXPECT_EQ(first.descent, 2);
    EXPECT_EQ(first.height, 10);

    kit::TextFormat right;
    right.align = kit::TextFormatAlign::RIGHT;
    f->setTextFormat(right);
    // Only the alignment is set in the format, so the font and size stay. The second line is "aa",
    // 10 wide, and ends at the right gutter: 2 + 26 - 10 = 18.
    EXPECT_DOUBLE_EQ(f->getLineMetrics(1).x, 2 + 26 - 10);

    // 39 less the gutters is 35, exactly the width of the whole text: a line that just fits does
    // not wrap.
    f->set_width(39);
    EXPECT_EQ(f->get_numLines(), 1);
    f->set_wordWrap(false);
    f->set_width(10);
    EXPECT_EQ(f->get_numLines(), 1);
    // The text is one line again, so index 1 is past the end and throws.
    EXPECT_THROW((void)f->getLineMetrics(1), core::Error);
}

TEST_F(TextFieldTest, MultilineDecidesWhetherBreaksStartLines)
{
    const auto f = field("a\nb\r\nb");
    EXPECT_EQ(f->get_numLines(), 1);
    f->set_multiline(true);
    // The "\r\n" pair is one break; counted as two it would give four lines.
    EXPECT_EQ(f->get_numLines(), 3);
    EXPECT_EQ(f->get_textHeight(), 30);
    EXPECT_EQ(f->get_text(), "a\nb\r\nb"); // read back exactly as set
}

TEST_F(TextFieldTest, FormatsApplyToCodePointRanges)
{
    // "é" is two bytes but one code point.
    const auto f = field("éaaa");
    // The end of a range is exclusive: 1 to 3 covers the first two 'a' and leaves the last at size
    // 10.
    f->setTextFormat(kit::TextFormat(std::nullopt, 20.0), 1, 3);
    // é has no glyph: the 500-unit box at 10, then two 'a' at 20 and one at 10.
    EXPECT_DOUBLE_EQ(f->get_textWidth(), 5 + 10 + 10 + 5);
    // The largest size on the line sets its height: at 20 the ascent is 16 and the descent 4.
    EXPECT_EQ(f->get_textHeight(), 16 + 4);

    // The range mixes sizes 10 and 20, so the size reads back as unset.
    EXPECT_FALSE(f->getTextFormat(0, 4).size);
    EXPECT_EQ(f->getTextFormat(1, 3).size, 20);
    EXPECT_EQ(f->getTextFormat(0, 4).color, 0xFF0000u); // shared attributes stay
    EXPECT_EQ(f->getTextFormat(3, 3).size, 10);         // an empty range reads the code point there

    // -1 as the end runs to the end of the text; -1 as the beginning starts at 0.
    f->setTextFormat(kit::TextFormat(std::nullopt, std::nullopt, 0x00FF00u), 2, -1);
    EXPECT_EQ(f->getTextFormat(2, 4).color, 0x00FF00u);
    EXPECT_EQ(f->getTextFormat(1, 2).color, 0xFF0000u);
    f->setTextFormat(kit::TextFormat(std::nullopt, 10.0), -1, -1);
    EXPECT_EQ(f->getTextFormat().size, 10);

    // New text takes the default format; the same text keeps its formats.
    f->setTextFormat(kit::TextFormat(std::nullopt, 20.0));
    f->set_text("éaaa");
    EXPECT_EQ(f->getTextFormat().size, 20);
    f->set_text("aa");
    EXPECT_EQ(f->getTextFormat().size, 10);
    EXPECT_EQ(f->getTextFormat().color, 0xFF0000u);
}

TEST_F(TextFieldTest, LetterSpacingAndLeadingComeFromTheFormat)
{
    const auto f = field("aa\na");
    f->set_multiline(true);
    kit::TextFormat spaced;
    spaced.letterSpacing = 1.5;
    spaced.leading = 3;
    f->setTextFormat(spaced);
    // The spacing follows the last letter too: 2 * 6.5 = 13, not 11.5.
    EXPECT_DOUBLE_EQ(f->get_textWidth(), 2 * (5 + 1.5));
    // Leading separates lines and is left out after the last one, though a line's own metrics
    // include it: 8 + 2 + 3 = 13.
    EXPECT_EQ(f->get_textHeight(), 10 + 3 + 10);
    EXPECT_EQ(f->getLineMetrics(0).leading, 3);
    EXPECT_EQ(f->getLineMetrics(0).height, 13);
}

TEST_F(TextFieldTest, TextColorColoursTheDefaultAndTheWholeText)
{
    const auto f = field("ab");
    // Gives 'b' its own colour first, so the case shows that set_textColor also overrides formats
    // set on part of the text.
    f->setTextFormat(kit::TextFormat(std::nullopt, std::nullopt, 0x0000FFu), 1, 2);
    f->set_textColor(0x123456);
    EXPECT_EQ(f->get_textColor(), 0x123456u);
    EXPECT_EQ(f->getTextFormat().color, 0x123456u);
    EXPECT_EQ(f->get_defaultTextFormat().color, 0x123456u);
}

TEST_F(TextFieldTest, DrawsTheTextInsideTheGutterAndClipsToTheBox)
{
    const auto f = field("a");
    kit::BitmapData* bitmap = f->contentBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->get_width(), 100);
    EXPECT_EQ(bitmap->get_height(), 100);
    // 'a' is a 5 x 5 square from the gutter (2, 2): columns 2..6, rows 5..9 (baseline 2 + 8).
    EXPECT_EQ(bitmap->getPixel32(2, 5), 0xFFFF0000u);
    EXPECT_EQ(bitmap->getPixel32(6, 9), 0xFFFF0000u);
    // The four empty pixels lie just beyond the left, right, top and bottom edges, so a shift or
    // growth of one pixel in any direction fails.
    EXPECT_EQ(bitmap->getPixel32(1, 5), 0u);
    EXPECT_EQ(bitmap->getPixel32(7, 5), 0u);
    EXPECT_EQ(bitmap->getPixel32(2, 4), 0u);
    EXPECT_EQ(bitmap->getPixel32(2, 10), 0u);

    // A box 8 high keeps rows 0..7 only.
    f->set_height(8);
    bitmap = f->contentBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->get_height(), 8);
    // Row 7 is the last row kept; rows 8 and 9 of the square fall outside the box.
    EXPECT_EQ(bitmap->getPixel32(2, 7), 0xFFFF0000u);
}

TEST_F(TextFieldTest, DrawsIntoABitmapThroughAMatrix)
{
    // The text widget's path: a transparent bitmap draws the field moved by (1, 1).
    const auto f = field("a");
    kit::BitmapData target(20, 20, true, 0);
    kit::Matrix m;
    m.translate(1, 1);
    target.draw(*f, &m);
    // The square's corners (2, 5) and (6, 9) land one pixel further right and down, at (3, 6) and
    // (7, 10).
    EXPECT_EQ(target.getPixel32(3, 6), 0xFFFF0000u);
    EXPECT_EQ(target.getPixel32(7, 10), 0xFFFF0000u);
    EXPECT_EQ(target.getPixel32(2, 6), 0u);
    EXPECT_EQ(target.getPixel32(3, 5), 0u);
    EXPECT_EQ(target.getPixel32(8, 10), 0u);
}

TEST_F(TextFieldTest, RedrawsOnlyWhenSomethingChanged)
{
    const auto f = field("a");
    kit::BitmapData* first = f->contentBitmap();
    ASSERT_NE(first, nullptr);
    // The bitmap object is reused, so an equal pointer cannot tell whether it was redrawn; the
    // version can.
    const auto version = first->version();
    EXPECT_EQ(f->contentBitmap(), first);
    EXPECT_EQ(first->version(), version);
    f->set_text("a"); // the same text
    (void)f->contentBitmap();
    EXPECT_EQ(first->version(), version);

    f->set_text("b");
    kit::BitmapData* second = f->contentBitmap();
    EXPECT_EQ(second, first); // same size: the bitmap is reused
    EXPECT_NE(second->version(), version);
    EXPECT_EQ(second->getPixel32(2, 5), 0u); // 'b' starts 1 px in
    EXPECT_EQ(second->getPixel32(3, 3), 0xFFFF0000u);

    f->set_width(50);
    EXPECT_EQ(f->contentBitmap()->get_width(), 50);
}

TEST_F(TextFieldTest, BoundsAreTheFieldBoxWhateverTheGlyphs)
{
    const auto f = field("a");
    f->set_width(80);
    f->set_height(30);
    EXPECT_EQ(f->contentBounds()->width, 80);
    EXPECT_EQ(f->contentBounds()->height, 30);
    // The scale shows in width and height; setting the width sets the box in the field's own pixels.
    f->set_scaleX(2);
    // The box stays 80 of the field's own pixels: 80 * 2 = 160. Below, a width of 50 therefore
    // reads back as 100 while the scale stays 2.
    EXPECT_EQ(f->get_width(), 160);
    f->set_width(50);
    EXPECT_EQ(f->get_width(), 100);
    EXPECT_EQ(f->get_scaleX(), 2);
}

TEST_F(TextFieldTest, UnknownFontsDrawWithTheDefaultFace)
{
    // Captured to keep anything printed about the unknown font out of the test output; the text
    // itself is not checked.
    testing::internal::CaptureStderr();
    kit::TextField f;
    f.set_defaultTextFormat(kit::TextFormat("No Such Font", 10.0));
    f.set_text("aa");
    const double width = f.get_textWidth();
    (void)testing::internal::GetCapturedStderr();
    EXPECT_DOUBLE_EQ(width, 10); // the test font, registered first
}

TEST_F(TextFieldTest, ABoxAskedLargerThanAScreenShowsGetsABitmapOfAtMostTheBound)
{
    // The bound: 4096 px a side and 3840 x 2160 pixels in all, so 4096 wide leaves 8,294,400 / 4096 = 2025 rows.
    const struct
    {
        const char* label;
        double width, height;
        // The height is the lower of 4096 and the rows the pixel total leaves. At 100 wide the
        // total would allow 82,944 rows, so the side limit decides; 3840 x 2160 meets the total
        // exactly and is not reduced. 1e300 does not fit an int, so the bound has to be applied
        // before any conversion.
        int bitmapWidth, bitmapHeight;
    } CASES[] = {
        {"100000 x 100000", 100000, 100000, 4096, 2025}, {"wide and low", 100000, 10, 4096, 10},
        {"narrow and tall", 100, 100000, 100, 4096},     {"a 4K screen", 3840, 2160, 3840, 2160},
        {"past any int", 1e300, 1e300, 4096, 2025},
    };
    for (const auto& c : CASES)
    {
        const auto f = field("a");
        f->set_width(c.width);
        f->set_height(c.height);
        // Taken just before the bitmap is first asked for, so the difference below is what drawing
        // this one field holds, at 4 bytes a pixel.
        const std::int64_t heldBefore = kit::BitmapData::heldPixelBytes();
        kit::BitmapData* bitmap = f->contentBitmap();
        ASSERT_NE(bitmap, nullptr) << c.label;
        EXPECT_EQ(bitmap->get_width(), c.bitmapWidth) << c.label;
        EXPECT_EQ(bitmap->get_height(), c.bitmapHeight) << c.label;
        EXPECT_LE(kit::BitmapData::heldPixelBytes() - heldBefore, kit::TextField::MAX_BITMAP_PIXELS * 4) << c.label;
        // The top left of the box is drawn as in any box: 'a' at columns 2..6, rows 5..9.
        EXPECT_EQ(bitmap->getPixel32(2, 5), 0xFFFF0000u) << c.label;
        EXPECT_EQ(bitmap->getPixel32(6, 9), 0xFFFF0000u) << c.label;
        EXPECT_EQ(bitmap->getPixel32(7, 9), 0u) << c.label;
        // The box stays as asked; only its pixels are bounded.
        EXPECT_EQ(f->get_width(), c.width) << c.label;
    }
}

TEST_F(TextFieldTest, ATextInAFaceOfMetricsPastTheBoundDrawsAsInARefusedFace)
{
    const support::TempFolder folder("marrowick-fields-\xC3\xA9-");
    // A plain text file is certain to be refused as a font, so fields asking for it give the
    // reference result for the damaged ones.
    const std::string noFont = folder.write("no-font.ttf", std::string_view("this is no font"));
    const auto damaged = testfont::damagedFonts();
    for (std::size_t i = 0; i < damaged.size(); ++i)
    {
        const std::string path = folder.write("damaged-" + std::to_string(i) + ".ttf", damaged[i].bytes);
        // Captured anew for each damaged font, so the line count below covers one damaged font and
        // the refused file.
        testing::internal::CaptureStderr();
        const struct
        {
            std::shared_ptr<kit::TextField> damaged, refused;
        } FIELDS[] = {{field("a"), field("a")}, {field("aW-"), field("aW-")}};
        for (const auto& pair : FIELDS)
        {
            for (const auto& [f, font] : {std::pair{pair.damaged, path}, std::pair{pair.refused, noFont}})
            {
                f->set_defaultTextFormat(kit::TextFormat(font, 10.0, 0xFF0000u));
                // The default format only reaches text set later, and the text is already there,
                // so the font has to be applied to it as well.
                f->setTextFormat(kit::TextFormat(font));
                // The box follows the measured text, so a wrong metric would also show in the size
                // of the bitmap.
                f->set_autoSize(kit::TextFieldAutoSize::LEFT);
            }
            EXPECT_EQ(pair.damaged->get_textWidth(), pair.refused->get_textWidth()) << damaged[i].label;
            EXPECT_EQ(pair.damaged->get_textHeight(), pair.refused->get_textHeight()) << damaged[i].label;
            kit::BitmapData* drawn = pair.damaged->contentBitmap();
            kit::BitmapData* expected = pair.refused->contentBitmap();
            ASSERT_NE(drawn, nullptr) << damaged[i].label;
            ASSERT_NE(expected, nullptr) << damaged[i].label;
            ASSERT_EQ(drawn->get_width(), expected->get_width()) << damaged[i].label;
            ASSERT_EQ(drawn->get_height(), expected->get_height()) << damaged[i].label;
            EXPECT_LE(std::int64_t{drawn->get_width()} * drawn->get_height(), kit::TextField::MAX_BITMAP_PIXELS);
            EXPECT_TRUE(std::ranges::equal(drawn->pixels(), expected->pixels())) << damaged[i].label;
            // Equal pixels alone would also hold for two blank bitmaps; this shows that the letter
            // was really drawn.
            EXPECT_EQ(drawn->getPixel32(2, 5), 0xFFFF0000u) << damaged[i].label; // the test font's 'a'
        }
        const std::string err = testing::internal::GetCapturedStderr();
        // One line for the damaged font and one for the refused file, although two fields use each
        // of them and both measure and draw with it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << damaged[i].label << ":\n" << err;
        // Named once: the font was asked for by its path.
        EXPECT_NE(err.find("kit: font \"" + path + "\": the ascent spans "), std::string::npos)
            << damaged[i].label << ":\n"
            << err;
        EXPECT_NE(err.find("kit: font \"" + noFont + "\": "), std::string::npos) << damaged[i].label << ":\n" << err;
        // The next round expects the refused file to be reported again, so the library must forget
        // it here. The reset drops the test font too, which has to be registered again as the
        // default face.
        kit::FontLibrary::instance().reset();
        kit::Font::registerFont(std::make_shared<EmbeddedTestFont>());
    }
}
