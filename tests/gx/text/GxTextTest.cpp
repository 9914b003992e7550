#include "gx/text/GxText.h"

#include "TextFixture.h"

#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/atlas/GxAtlas.h"
#include "gx/math/GxPoint.h"
#include "gx/system/GxAssets.h"
#include "gx/text/GxTextAlign.h"
#include "gx/text/GxTextFormat.h"
#include "gx/text/GxTextFormatMarkerPair.h"

#include "kit/TextField.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
class GxTextTest : public TextFixture
{
};
} // namespace

TEST_F(GxTextTest, ANewTextHasItsDefaultsAndIsRenderedAtOnce)
{
    GxText text;
    EXPECT_EQ(text.get_text(), "");
    // The field holds a blank so that the first bitmap is one line high.
    EXPECT_EQ(text.textField->get_text(), " ");
    EXPECT_EQ(text.get_size(), 8);
    EXPECT_EQ(text.get_font(), GxAssets::FONT_DEFAULT);
    EXPECT_TRUE(text.get_embedded());
    EXPECT_FALSE(text.get_wordWrap());
    EXPECT_TRUE(text.get_autoSize());
    EXPECT_EQ(text.get_alignment(), GxTextAlign::LEFT);
    EXPECT_FALSE(text.get_bold());
    EXPECT_FALSE(text.get_italic());
    EXPECT_EQ(text.borderStyle, GxTextBorderStyle::NONE);
    EXPECT_EQ(text.borderColor, 0u);
    EXPECT_EQ(text.borderSize, 1);
    EXPECT_EQ(text.borderQuality, 1);
    ASSERT_NE(text.shadowOffset, nullptr);
    EXPECT_EQ(text.shadowOffset->x, 1);
    EXPECT_EQ(text.shadowOffset->y, 1);
    EXPECT_EQ(text.allowCollisions, GxObject::NONE);
    EXPECT_FALSE(text.moves);
    EXPECT_EQ(text._defaultFormat.color, 0xFFFFFFu);
    EXPECT_FALSE(text._regen);
    ASSERT_NE(text.graphic, nullptr);

    GxText fixed(5, 6, 50, "Hi", 12, false);
    EXPECT_EQ(fixed.x, 5);
    EXPECT_EQ(fixed.y, 6);
    EXPECT_EQ(fixed.get_text(), "Hi");
    EXPECT_EQ(fixed.get_size(), 12);
    EXPECT_FALSE(fixed.get_embedded());
    EXPECT_TRUE(fixed.get_wordWrap());
    EXPECT_FALSE(fixed.get_autoSize());
    EXPECT_EQ(fixed.get_fieldWidth(), 50);
    EXPECT_EQ(fixed.graphic->width, 50);
}

TEST_F(GxTextTest, TheBitmapIsTheFieldWidthByTheTextHeightPlusFour)
{
    // Test font at size 10: 'a' advances 5, a blank 2.5, lines are 10 high; an auto-sized field adds 4.
    const struct
    {
        const char* label;
        std::string content;
        double fieldWidth;
        int width;
        int height;
        bool wraps;
    } CASES[] = {
        {"one glyph, auto size", "a", 0, 5 + 4, 10 + 4, false},
        {"no wrap without a field width", "aa aa aa", 0, 35 + 4, 10 + 4, false},
        // 26 px inside the gutters: "aa aa" (22.5) fits, the third word wraps.
        {"a fixed width wraps and grows", "aa aa aa", 30, 30, 2 * 10 + 4, true},
        {"a fractional width keeps its whole part", "a", 20.6, 20, 10 + 4, true},
    };
    for (const auto& c : CASES)
    {
        const auto text = makeText(c.content, c.fieldWidth);
        EXPECT_EQ(text->get_width(), c.width) << c.label;
        EXPECT_EQ(text->get_height(), c.height) << c.label;
        EXPECT_EQ(text->graphic->width, c.width) << c.label;
        EXPECT_EQ(text->graphic->height, c.height) << c.label;
        EXPECT_EQ(text->frameWidth, c.width) << c.label;
        EXPECT_EQ(text->frameHeight, c.height) << c.label;
        EXPECT_EQ(text->get_wordWrap(), c.wraps) << c.label;
    }
}

TEST_F(GxTextTest, AnEmptyTextIsOneLineHighAndKeepsTheHeightWhenEmptiedLater)
{
    auto text = std::make_shared<GxText>(0, 0, 0, std::string());
    text->setFormat(TEST_FONT, 10);
    EXPECT_EQ(text->get_text(), "");
    // The single blank: 2.5 rounded up plus the gutters, one line high.
    EXPECT_EQ(text->get_width(), 3 + 4);
    EXPECT_EQ(text->get_height(), 10 + 4);

    auto later = makeText("aa\naa");
    EXPECT_EQ(later->get_height(), 2 * 10 + 4);
    later->set_text("");
    // An empty field measures 0 lines: the bitmap keeps its height and shows nothing.
    EXPECT_EQ(later->get_height(), 2 * 10 + 4);
    EXPECT_EQ(later->get_width(), 4);
    for (int y = 0; y < later->graphic->height; ++y)
        for (int x = 0; x < later->graphic->width; ++x)
            ASSERT_EQ(later->graphic->bitmap->getPixel32(x, y), 0u) << x << ',' << y;
}

TEST_F(GxTextTest, ChangesRenderOnceAtTheNextSizeQueryOrDraw)
{
    const auto text = makeText<RecordingText>("ab");
    text->draws.clear();

    text->set_text("ab");
    EXPECT_FALSE(text->_regen) << "the field's text did not change";
    (void)text->get_width();
    EXPECT_TRUE(text->draws.empty());

    text->set_text("a");
    text->set_size(12);
    text->set_bold(true);
    EXPECT_TRUE(text->draws.empty()) << "nothing renders before it is needed";
    (void)text->get_height();
    (void)text->get_width();
    EXPECT_EQ(text->draws.size(), 1u);

    text->set_text("b");
    text->draw();
    EXPECT_EQ(text->draws.size(), 2u);
    text->drawFrame();
    EXPECT_EQ(text->draws.size(), 2u);
    text->drawFrame(true);
    EXPECT_EQ(text->draws.size(), 3u);
}

TEST_F(GxTextTest, WritesThatChangeNothingRequestNoRendering)
{
    const auto text = makeText("a");
    const std::vector<std::pair<const char*, std::function<void()>>> SAME = {
        {"wordWrap", [&] { text->set_wordWrap(false); }},
        {"color", [&] { text->set_color(0xFFFFFF); }},
        {"text", [&] { text->set_text("a"); }},
    };
    for (const auto& [label, write] : SAME)
    {
        write();
        EXPECT_FALSE(text->_regen) << label;
    }
    // An absent flag differs from both values; once set, the same value changes nothing.
    text->set_bold(false);
    EXPECT_TRUE(text->_regen);
    (void)text->get_width();
    text->set_bold(false);
    EXPECT_FALSE(text->_regen);
    text->set_italic(false);
    EXPECT_TRUE(text->_regen);
}

TEST_F(GxTextTest, ASizeChangeMakesANewGraphicUnderAFreshKeyAndFreesTheOldOne)
{
    const auto text = std::make_shared<GxText>(0, 0, 30, "a");
    const std::shared_ptr<GxGraphic> first = text->graphic;
    EXPECT_EQ(first->key, "text");

    text->set_fieldWidth(40);
    EXPECT_EQ(text->get_width(), 40);
    // "text" was still held when the new key was taken.
    EXPECT_EQ(text->graphic->key, "text1");
    EXPECT_EQ(GxG::bitmap->get("text"), nullptr) << "the old bitmap is released";
    EXPECT_EQ(first->get_useCount(), 0);

    text->set_fieldWidth(30);
    EXPECT_EQ(text->get_width(), 30);
    EXPECT_EQ(text->graphic->key, "text");
    EXPECT_EQ(GxG::bitmap->get("text1"), nullptr);

    text->set_fieldWidth(50);
    EXPECT_EQ(text->get_width(), 50);
    // The numbering goes on from the last number handed out.
    EXPECT_EQ(text->graphic->key, "text2");

    // Same size: the bitmap is cleared and drawn again.
    const std::shared_ptr<GxGraphic> same = text->graphic;
    text->set_text("b");
    (void)text->get_width();
    EXPECT_EQ(text->graphic, same);
}

TEST_F(GxTextTest, AFractionalWidthReusesTheBitmap)
{
    const auto text = makeText("a", 20.6);
    const std::shared_ptr<GxGraphic> rendered = text->graphic;
    text->set_text("b");
    EXPECT_EQ(text->get_width(), 20);
    EXPECT_EQ(text->graphic, rendered) << "whole pixels decide whether the bitmap is replaced";
    EXPECT_EQ(text->graphic->key, rendered->key);
}

TEST_F(GxTextTest, TheColourLivesInTheFormatAndAlphaOnlyInTheColourTransform)
{
    const auto text = makeText("a");
    // 'a' covers columns 2..6 and rows 5..9 (baseline at 2 + 8).
    EXPECT_EQ(pixel(*text, 4, 7), WHITE);
    EXPECT_EQ(pixel(*text, 7, 7), 0u);
    EXPECT_EQ(pixel(*text, 4, 4), 0u);

    EXPECT_EQ(text->set_color(0x80FF0000), 0x80FF0000u);
    EXPECT_EQ(text->color, 0x80FF0000u);
    EXPECT_EQ(text->_defaultFormat.color, 0xFF0000u);
    EXPECT_FALSE(text->useColorTransform) << "the colour never tints the bitmap";
    EXPECT_EQ(text->colorTransform.redMultiplier, 1);
    EXPECT_EQ(text->colorTransform.greenMultiplier, 1);
    EXPECT_EQ(pixel(*text, 4, 7), 0xFFFF0000u) << "the alpha byte of the colour has no effect";

    text->set_color(0x12FF0000);
    EXPECT_EQ(text->color, 0x80FF0000u) << "same low 24 bits: nothing changes";
    EXPECT_FALSE(text->_regen);

    text->set_alpha(0.5);
    EXPECT_EQ(text->colorTransform.alphaMultiplier, 0.5);
    EXPECT_TRUE(text->useColorTransform);
    EXPECT_EQ(text->colorTransform.redMultiplier, 1);
    EXPECT_EQ(pixel(*text, 4, 7), 0xFFFF0000u) << "alpha fades at drawing, not in the bitmap";
    text->set_alpha(1);
    EXPECT_FALSE(text->useColorTransform);
}

TEST_F(GxTextTest, FontsResolveFromAssetIdsOrAreHandedOnAsNames)
{
    const auto text = makeText("a");
    const struct
    {
        const char* label;
        std::optional<std::string> name;
        std::string expected;
    } CASES[] = {
        {"asset id of a font", std::string("gx/fonts/gxpixel.ttf"), "Gx Pixel Small"},
        {"registered font name", TEST_FONT, TEST_FONT},
        {"unknown name", std::string("No Such Font"), "No Such Font"},
        {"null", std::nullopt, GxAssets::FONT_DEFAULT},
    };
    for (const auto& c : CASES)
    {
        text->set_systemFont("Something Else");
        EXPECT_EQ(text->set_font(c.name), c.expected) << c.label;
        EXPECT_EQ(text->get_font(), c.expected) << c.label;
        EXPECT_EQ(text->get_systemFont(), c.expected) << c.label;
        EXPECT_EQ(text->textField->get_defaultTextFormat().font, c.expected) << c.label;
        EXPECT_TRUE(text->get_embedded()) << c.label;
    }

    text->set_font(TEST_FONT);
    text->set_systemFont("Serif");
    EXPECT_FALSE(text->get_embedded());
    EXPECT_EQ(text->get_systemFont(), "Serif");
    EXPECT_EQ(text->get_font(), TEST_FONT) << "font keeps the last embedded font";
}

TEST_F(GxTextTest, FieldWidthSwitchesBetweenAutoSizeAndWrapping)
{
    const auto text = makeText("aa aa aa");
    text->set_fieldWidth(30);
    EXPECT_FALSE(text->get_autoSize());
    EXPECT_TRUE(text->get_wordWrap());
    EXPECT_EQ(text->get_fieldWidth(), 30);
    EXPECT_EQ(text->get_height(), 2 * 10 + 4);

    text->set_fieldWidth(-1);
    EXPECT_TRUE(text->get_autoSize());
    EXPECT_FALSE(text->get_wordWrap());
    EXPECT_EQ(text->get_width(), 35 + 4);
    EXPECT_EQ(text->get_height(), 10 + 4);

    text->set_autoSize(false);
    EXPECT_FALSE(text->get_autoSize());
    EXPECT_TRUE(text->_regen);
}

TEST_F(GxTextTest, PropertiesReachTheFieldsDefaultFormat)
{
    const auto text = makeText("a");
    text->set_size(12);
    text->set_bold(true);
    text->set_italic(true);
    text->set_alignment(GxTextAlign::CENTER);
    const kit::TextFormat format = text->textField->get_defaultTextFormat();
    EXPECT_EQ(format.size, 12);
    EXPECT_EQ(format.bold, true);
    EXPECT_EQ(format.italic, true);
    EXPECT_EQ(format.align, "center");
    EXPECT_EQ(text->get_alignment(), GxTextAlign::CENTER);

    text->set_alignment("middle");
    EXPECT_EQ(text->get_alignment(), GxTextAlign::LEFT);

    const kit::TextFormat copy = text->dtfCopy();
    EXPECT_EQ(copy.font, TEST_FONT);
    EXPECT_EQ(copy.size, 12);
    EXPECT_EQ(copy.align, "left");
    EXPECT_FALSE(copy.leading.has_value()) << "only the nine copied attributes are present";
    EXPECT_FALSE(copy.letterSpacing.has_value());

    EXPECT_EQ(text->getNumericProperty("size"), 12);
    EXPECT_TRUE(text->setNumericProperty("borderQuality", 3));
    EXPECT_EQ(text->borderQuality, 1);
}

TEST_F(GxTextTest, ADestroyedTextIgnoresEverySetterAndFormatOperation)
{
    const auto text = makeText("a");
    GxPoint* const offsetPoint = text->shadowOffset;
    text->destroy();
    EXPECT_EQ(text->textField, nullptr);
    EXPECT_EQ(text->shadowOffset, nullptr);
    std::vector<GxPoint*> free;
    while (GxPoint::get_pool().get_length() > 0)
        free.push_back(GxPoint::get());
    EXPECT_NE(std::find(free.begin(), free.end(), offsetPoint), free.end()) << "the shadow offset is back in the pool";
    for (GxPoint* point : free)
        point->put();
    EXPECT_EQ(text->graphic, nullptr);
    EXPECT_EQ(text->_borderPixels, nullptr);

    const auto format = std::make_shared<GxTextFormat>(0xFF0000u);
    GxAtlas atlas("destroyed");
    const std::vector<std::pair<const char*, std::function<void()>>> OPERATIONS = {
        {"set_size", [&] { text->set_size(20); }},
        {"set_font", [&] { text->set_font(TEST_FONT); }},
        {"set_systemFont", [&] { text->set_systemFont("Serif"); }},
        {"set_bold", [&] { text->set_bold(true); }},
        {"set_italic", [&] { text->set_italic(true); }},
        {"set_wordWrap", [&] { text->set_wordWrap(true); }},
        {"set_alignment", [&] { text->set_alignment("center"); }},
        {"set_fieldWidth", [&] { text->set_fieldWidth(40); }},
        {"set_autoSize", [&] { text->set_autoSize(false); }},
        {"set_color", [&] { text->set_color(0xFF00FF00); }},
        {"set_borderStyle", [&] { text->set_borderStyle(GxTextBorderStyle::OUTLINE); }},
        {"set_borderColor", [&] { text->set_borderColor(0x80FF0000); }},
        {"set_borderSize", [&] { text->set_borderSize(3); }},
        {"set_borderQuality", [&] { text->set_borderQuality(0.5); }},
        {"setFormat", [&] { text->setFormat(TEST_FONT, 20, 0xFF00FF00, "right", GxTextBorderStyle::SHADOW); }},
        {"setBorderStyle", [&] { text->setBorderStyle(GxTextBorderStyle::SHADOW, 0xFF000000); }},
        {"addFormat", [&] { text->addFormat(format, 0, 1); }},
        {"removeFormat", [&] { text->removeFormat(format); }},
        {"clearFormats", [&] { text->clearFormats(); }},
        {"applyMarkup", [&] { text->applyMarkup("a*b*", {GxTextFormatMarkerPair(format, "*")}); }},
        {"updateDefaultFormat", [&] { text->updateDefaultFormat(); }},
        {"drawFrame", [&] { text->drawFrame(true); }},
        {"calcFrame", [&] { text->calcFrame(true); }},
        {"regenGraphic", [&] { text->regenGraphic(); }},
        {"stampOnAtlas", [&] { EXPECT_FALSE(text->stampOnAtlas(atlas)); }},
        {"size queries",
         [&]
         {
             (void)text->get_width();
             (void)text->get_height();
         }},
        {"draw", [&] { text->draw(); }},
        {"destroy again", [&] { text->destroy(); }},
    };
    for (const auto& [label, operation] : OPERATIONS)
    {
        operation();
        EXPECT_EQ(text->textField, nullptr) << label;
        EXPECT_EQ(text->graphic, nullptr) << label;
        EXPECT_TRUE(text->_formatRanges.empty()) << label;
        EXPECT_EQ(text->borderStyle, GxTextBorderStyle::NONE) << label;
        EXPECT_EQ(text->borderQuality, 1) << label;
        EXPECT_TRUE(text->_defaultFormat == kit::TextFormat{}) << label;
        EXPECT_EQ(text->get_font(), "") << label;
        // setFormat's white matched the format's colour, so the sprite's default stayed.
        EXPECT_EQ(text->color, 0xFFFFFFu) << label;
    }
    // The text alone is still stored.
    text->set_text("after");
    EXPECT_EQ(text->get_text(), "after");
}

TEST_F(GxTextTest, StampingPutsTheRenderedBitmapIntoTheAtlas)
{
    const auto text = makeText("a");
    text->set_text("aa");
    GxAtlas atlas("texts");
    ASSERT_TRUE(text->stampOnAtlas(atlas));
    EXPECT_FALSE(text->_regen);
    EXPECT_EQ(text->graphic, atlas.get_graphic()) << "the text now shows the atlas's graphic";
    EXPECT_EQ(text->frameWidth, 10 + 4);
    EXPECT_EQ(text->frameHeight, 10 + 4);
}

TEST_F(GxTextTest, ATextAskedLargerThanAScreenShowsGetsABitmapOfAtMostTheBound)
{
    // 100,000 px wide and 250 lines of 400 px: 100,000 x 100,004 asked, 40 GB. The field's bound gives 4096 px a
    // side and 3840 x 2160 pixels in all: 4096 x 2025.
    std::string lines = "a";
    for (int i = 1; i < 250; ++i)
        lines += "\na";
    const auto text = makeText("a", 100000);
    text->setFormat(TEST_FONT, 400);
    const std::int64_t heldBefore = kit::BitmapData::heldPixelBytes();
    text->set_text(lines);
    text->drawFrame();
    EXPECT_EQ(text->get_width(), 4096);
    EXPECT_EQ(text->get_height(), 2025);
    ASSERT_NE(text->graphic, nullptr);
    ASSERT_NE(text->graphic->bitmap, nullptr);
    EXPECT_EQ(text->graphic->bitmap->get_width(), 4096);
    EXPECT_EQ(text->graphic->bitmap->get_height(), 2025);
    ASSERT_NE(text->framePixels, nullptr);
    EXPECT_EQ(text->framePixels->get_width(), 4096);
    EXPECT_EQ(text->framePixels->get_height(), 2025);
    // The text's bitmap, the copy of its frame and its field's bitmap, each within the bound.
    EXPECT_LE(kit::BitmapData::heldPixelBytes() - heldBefore, 3 * kit::TextField::MAX_BITMAP_PIXELS * 4);
    // Its top left is drawn as in any text: the first 'a', 200 px square, stands on the baseline at 2 + 320.
    EXPECT_EQ(pixel(*text, 2, 122), WHITE);
    EXPECT_EQ(pixel(*text, 201, 321), WHITE);
    EXPECT_EQ(pixel(*text, 202, 321), 0u);
    EXPECT_EQ(pixel(*text, 2, 121), 0u);
}

TEST_F(GxTextTest, ATextInAFaceOfMetricsPastTheBoundDrawsAsInARefusedFace)
{
    const support::TempFolder folder("marrowick-texts-\xC3\xA9-");
    const std::string noFont = folder.write("no-font.ttf", std::string_view("this is no font"));
    const auto refused = makeText("aW-");
    refused->setFormat(noFont, 10);
    (void)refused->get_width();
    ASSERT_TRUE(refused->graphic && refused->graphic->bitmap);
    const auto damaged = testfont::damagedFonts();
    for (std::size_t i = 0; i < damaged.size(); ++i)
    {
        const std::string path = folder.write("damaged-" + std::to_string(i) + ".ttf", damaged[i].bytes);
        testing::internal::CaptureStderr();
        const auto text = makeText("a");
        text->setFormat(path, 10);
        (void)text->get_width();
        text->set_text("aW-");
        // Reading the size renders the change, which may replace the bitmap: it is read before the bitmap is.
        (void)text->get_width();
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(text->graphic && text->graphic->bitmap) << damaged[i].label;
        const kit::BitmapData& drawn = *text->graphic->bitmap;
        const kit::BitmapData& expected = *refused->graphic->bitmap;
        ASSERT_EQ(text->get_width(), refused->get_width()) << damaged[i].label;
        ASSERT_EQ(text->get_height(), refused->get_height()) << damaged[i].label;
        EXPECT_LE(std::int64_t{drawn.get_width()} * drawn.get_height(), kit::TextField::MAX_BITMAP_PIXELS);
        EXPECT_TRUE(std::ranges::equal(drawn.pixels(), expected.pixels())) << damaged[i].label;
        EXPECT_EQ(pixel(*text, 2, 5), WHITE) << damaged[i].label; // the test font's 'a'
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << damaged[i].label << ":\n" << err;
        EXPECT_NE(err.find("kit: font \"" + path + "\": the ascent spans "), std::string::npos)
            << damaged[i].label << ":\n"
            << err;
    }
}
