/*
 * Exercises the readers that turn an atlas description, in one of several JSON, XML and plain text
 * formats, into named frames on a bitmap. A reader takes an image and a description, given as text
 * or as a catalogue id, and registers the resulting collection on the image's graphic in
 * GxG::bitmap. A graphic that already has a collection returns it without reading the new text, so
 * tests that read twice reset the cache in between. Frames are compared as strings, which covers
 * rectangle, full size, offset, angle and flips at once.
 */
#include "gx/graphics/frames/GxAtlasFrames.h"

#include "gx/graphics/GraphicsFixture.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"

#include "core/Error.h"

#include <ctime>
#include <functional>
#include <string>

namespace
{
using Reader = std::function<std::shared_ptr<GxAtlasFrames>(const GxImageSource&, const std::optional<std::string>&)>;

class GxAtlasFramesTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        library->bitmaps["atlas.png"] = gradient(64, 64);
    }

    /// "rect | source size | offset | angle | flips" of a frame, for one comparison per frame.
    static std::string describe(const GxFrame& f)
    {
        return f.frame->toString() + " " + f.sourceSize->toString() + " " + f.offset->toString() + " " +
               std::to_string(static_cast<int>(f.angle)) + (f.flipX ? " flipX" : "") + (f.flipY ? " flipY" : "");
    }

    std::string frameOf(const std::shared_ptr<GxAtlasFrames>& atlas, const std::string& name)
    {
        auto frame = atlas->getByName(name);
        return frame ? describe(*frame) : "missing";
    }
};

// The 99s in spriteSourceSize are there to be ignored: the offset comes from its x and y, and the
// full size from sourceSize.
constexpr const char* TP_HASH = R"({"frames": {
  "turned": {"frame": {"x": 10, "y": 20, "w": 30, "h": 40}, "rotated": true,
             "sourceSize": {"w": 44, "h": 34}, "spriteSourceSize": {"x": 2, "y": 3, "w": 99, "h": 99}},
  "plain": {"frame": {"x": 0, "y": 0, "w": 8, "h": 8}, "rotated": false,
            "sourceSize": {"w": 8, "h": 8}, "spriteSourceSize": {"x": 0, "y": 0}}}})";

// The same frames in list form, with "rotated" written as the number 1 or left out, and a second
// "plain" elsewhere on the sheet.
constexpr const char* TP_ARRAY = R"({"frames": [
  {"filename": "plain", "frame": {"x": 0, "y": 0, "w": 8, "h": 8},
   "sourceSize": {"w": 8, "h": 8}, "spriteSourceSize": {"x": 0, "y": 0}},
  {"filename": "turned", "frame": {"x": 10, "y": 20, "w": 30, "h": 40}, "rotated": 1,
   "sourceSize": {"w": 44, "h": 34}, "spriteSourceSize": {"x": 2, "y": 3}},
  {"filename": "plain", "frame": {"x": 50, "y": 50, "w": 4, "h": 4},
   "sourceSize": {"w": 4, "h": 4}, "spriteSourceSize": {"x": 0, "y": 0}}]})";

TEST_F(GxAtlasFramesTest, TexturePackerJsonReadsBothFormsAlike)
{
    auto hash = GxAtlasFrames::fromTexturePackerJson("atlas.png", std::string(TP_HASH));
    ASSERT_NE(hash, nullptr);
    const std::string turned = frameOf(hash, "turned");
    // For a turned entry w 30 and h 40 are swapped to get the 40 x 30 rectangle on the sheet. The
    // source size of 44 x 34 is taken as written.
    EXPECT_EQ(turned, "(x: 10 | y: 20 | w: 40 | h: 30) (x: 44 | y: 34) (x: 2 | y: 3) -90");
    EXPECT_EQ(frameOf(hash, "plain"), "(x: 0 | y: 0 | w: 8 | h: 8) (x: 8 | y: 8) (x: 0 | y: 0) 0");
    EXPECT_EQ(*hash->frames[0]->name, "turned") << "the hash form keeps the file's key order";

    // Without the reset the graphic of "atlas.png" would still hold the first collection, and the
    // array text would not be read at all.
    GxG::bitmap->reset();
    auto array = GxAtlasFrames::fromTexturePackerJson("atlas.png", std::string(TP_ARRAY));
    ASSERT_EQ(array->get_numFrames(), 2) << "the first entry of a name wins";
    EXPECT_EQ(frameOf(array, "turned"), turned);
    EXPECT_EQ(frameOf(array, "plain"), "(x: 0 | y: 0 | w: 8 | h: 8) (x: 8 | y: 8) (x: 0 | y: 0) 0");
}

TEST_F(GxAtlasFramesTest, ASecondDescriptionReturnsTheFirstCollection)
{
    auto first = GxAtlasFrames::fromSpriteSheetPacker("atlas.png", std::string("a = 0 0 4 4"));
    // The text is not JSON and still causes no error, because the existing collection is returned
    // before the description is parsed, even when another reader made it.
    auto second = GxAtlasFrames::fromTexturePackerJson("atlas.png", std::string("not even json"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->get_numFrames(), 1);
    EXPECT_EQ(GxG::bitmap->get("atlas.png")->get_atlasFrames(), first);
}

TEST_F(GxAtlasFramesTest, NoSourceOrNoDescriptionGivesNull)
{
    // A missing image or description gives null without an error, whereas a description that is
    // present but malformed throws.
    EXPECT_EQ(GxAtlasFrames::fromSparrow("missing.png", std::string("<a/>")), nullptr);
    EXPECT_EQ(GxAtlasFrames::fromSparrow("atlas.png", std::nullopt), nullptr);
}

TEST_F(GxAtlasFramesTest, TexturePackerXmlTrimsOnEitherOffsetAndRotatesOnlyOnY)
{
    auto atlas = GxAtlasFrames::fromTexturePackerXml("atlas.png", std::string(R"(<TextureAtlas imagePath="a.png">
      <sprite n="y" x="1" y="2" w="10" h="20" r="y"/>
      <sprite n="true" x="1" y="2" w="10" h="20" r="true"/>
      <other n="trim" x="0" y="0" w="5" h="6" oX="3" oW="9" oH="8.7"/>
    </TextureAtlas>)"));
    // Unlike the JSON form, a turned entry keeps w and h as written, and "true" does not count as
    // turned.
    EXPECT_EQ(frameOf(atlas, "y"), "(x: 1 | y: 2 | w: 10 | h: 20) (x: 10 | y: 20) (x: 0 | y: 0) -90");
    EXPECT_EQ(frameOf(atlas, "true"), "(x: 1 | y: 2 | w: 10 | h: 20) (x: 10 | y: 20) (x: 0 | y: 0) 0");
    // The element is read although its tag is "other". One offset attribute is enough to mark
    // trimming: oX gives 3, the absent oY counts as 0, and oH 8.7 is cut to 8.
    EXPECT_EQ(frameOf(atlas, "trim"), "(x: 0 | y: 0 | w: 5 | h: 6) (x: 9 | y: 8) (x: 3 | y: 0) 0");
}

TEST_F(GxAtlasFramesTest, SparrowSwapsTheSizeOfAnUntrimmedTurnedEntry)
{
    auto atlas = GxAtlasFrames::fromSparrow("atlas.png", std::string(R"(<?xml version="1.0"?>
      <TextureAtlas>
        <SubTexture name="turned" x="0" y="0" width="20" height="10" rotated="true"/>
        <SubTexture name="trimmed" x="0" y="0" width="20" height="10" rotated="true"
                    frameX="-2" frameY="-3" frameWidth="30" frameHeight="40"/>
        <SubTexture name="shouting" x="0" y="0" width="20" height="10" rotated="TRUE" flipX="true"/>
        <Ignored name="nope" x="0" y="0" width="1" height="1"/>
      </TextureAtlas>)"));
    // An untrimmed entry states no size but the one on the sheet, 20 x 10, so the upright size is
    // that one swapped: 10 x 20.
    EXPECT_EQ(frameOf(atlas, "turned"), "(x: 0 | y: 0 | w: 20 | h: 10) (x: 10 | y: 20) (x: 0 | y: 0) -90");
    // With a trim, the full size comes unswapped from frameWidth and frameHeight, and the negative
    // frameX and frameY turn into the offset (2, 3).
    EXPECT_EQ(frameOf(atlas, "trimmed"), "(x: 0 | y: 0 | w: 20 | h: 10) (x: 30 | y: 40) (x: 2 | y: 3) -90");
    // The comparison with "true" minds the case, so "TRUE" leaves the entry unturned and its size
    // unswapped.
    EXPECT_EQ(frameOf(atlas, "shouting"), "(x: 0 | y: 0 | w: 20 | h: 10) (x: 20 | y: 10) (x: 0 | y: 0) 0 flipX");
    EXPECT_EQ(atlas->get_numFrames(), 3);
}

TEST_F(GxAtlasFramesTest, LibGdxReadsTurnedEntriesAndOffsetsFromTheBottom)
{
    auto atlas = GxAtlasFrames::fromLibGdx("atlas.png", std::string("\natlas.png\nsize: 64, 64\nformat: RGBA8888\n"
                                                                    "filter: Linear,Linear\nrepeat: none\n"
                                                                    "hero\n  rotate: true\n  xy: 2, 4\n  size: 10, 20\n"
                                                                    "  orig: 12, 24\n  offset: 1, 2\n  index: -1\n"
                                                                    "coin\n  rotate: false\n  xy: 30, 0\n"
                                                                    "  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n"
                                                                    "  index: -1\n"));
    // The upright 10 x 20 lies as 20 x 10 on the sheet, and the angle is 90 where the other
    // formats here give -90. The format measures the offset from the bottom, so from the top it is
    // 24 - 20 - 2 = 2.
    EXPECT_EQ(frameOf(atlas, "hero"), "(x: 2 | y: 4 | w: 20 | h: 10) (x: 12 | y: 24) (x: 1 | y: 2) 90");
    EXPECT_EQ(frameOf(atlas, "coin"), "(x: 30 | y: 0 | w: 8 | h: 8) (x: 8 | y: 8) (x: 0 | y: 0) 0");
}

TEST_F(GxAtlasFramesTest, LibGdxCopesWithCrLfBlankLinesExtraKeysAndAFourLineHeader)
{
    // The header lacks the size line, split and pad do not affect the frame, and the blank line
    // before "coin" does not end the page. The entry after "second.png" describes another image.
    auto atlas = GxAtlasFrames::fromLibGdx(
        "atlas.png", std::string("atlas.png\r\nformat: RGBA8888\r\nfilter: Nearest,Nearest\r\nrepeat: none\r\n"
                                 "hero\r\n  rotate: false\r\n  xy: 2, 4\r\n  size: 10, 20\r\n  split: 1, 1, 1, 1\r\n"
                                 "  pad: 0, 0, 0, 0\r\n  orig: 10, 20\r\n  offset: 0, 0\r\n  index: -1\r\n\r\n"
                                 "coin\r\n  xy: 30, 0\r\n  size: 8, 8\r\n\r\n"
                                 "second.png\r\nformat: RGBA8888\r\nfilter: Linear,Linear\r\nrepeat: none\r\n"
                                 "elsewhere\r\n  xy: 0, 0\r\n  size: 4, 4\r\n"));
    ASSERT_EQ(atlas->get_numFrames(), 2) << "only the first page belongs to this image";
    EXPECT_EQ(frameOf(atlas, "hero"), "(x: 2 | y: 4 | w: 10 | h: 20) (x: 10 | y: 20) (x: 0 | y: 0) 0");
    // "coin" gives no rotate, orig or offset; it is then unturned, its full size equals its size
    // on the sheet, and the offset is zero.
    EXPECT_EQ(frameOf(atlas, "coin"), "(x: 30 | y: 0 | w: 8 | h: 8) (x: 8 | y: 8) (x: 0 | y: 0) 0");
}

TEST_F(GxAtlasFramesTest, GetDimensionsReadsTheTwoNumbersOfALine)
{
    std::vector<std::int32_t> size;
    EXPECT_EQ(GxAtlasFrames::getDimensions("  xy: 12, 34", size), (std::vector<std::int32_t>{12, 34}));
    // The vector of the first call is passed again, and its 12 and 34 must not linger in the
    // result. A part that is no number reads as 0.
    EXPECT_EQ(GxAtlasFrames::getDimensions("size: x, -3", size), (std::vector<std::int32_t>{0, -3}));
}

TEST_F(GxAtlasFramesTest, SpriteSheetPackerReadsNameAndFourNumbers)
{
    auto atlas = GxAtlasFrames::fromSpriteSheetPacker(
        "atlas.png", std::string("walk = 1 2 3 4\r\n\r\n  run = 10 0 5 5  \nshifted = 1  2 3 4\n"));
    EXPECT_EQ(frameOf(atlas, "walk"), "(x: 1 | y: 2 | w: 3 | h: 4) (x: 3 | y: 4) (x: 0 | y: 0) 0");
    EXPECT_EQ(frameOf(atlas, "run"), "(x: 10 | y: 0 | w: 5 | h: 5) (x: 5 | y: 5) (x: 0 | y: 0) 0");
    // Two spaces in a row shift the values: 1, (empty), 2, 3.
    EXPECT_EQ(frameOf(atlas, "shifted"), "(x: 1 | y: 0 | w: 2 | h: 3) (x: 2 | y: 3) (x: 0 | y: 0) 0");
}

TEST_F(GxAtlasFramesTest, ADescriptionIdIsReadThroughTheCatalogueOnly)
{
    library->texts["atlas.txt"] = "coin = 0 0 8 8";
    auto atlas = GxAtlasFrames::fromSpriteSheetPacker("atlas.png", std::string("atlas.txt"));
    EXPECT_EQ(frameOf(atlas, "coin"), "(x: 0 | y: 0 | w: 8 | h: 8) (x: 8 | y: 8) (x: 0 | y: 0) 0");

    // A path that is no catalogue id is taken as the text itself, never opened.
    GxG::bitmap->reset();
    try
    {
        (void)GxAtlasFrames::fromSpriteSheetPacker("atlas.png", std::string("/etc/hostname"));
        FAIL() << "expected an error";
    }
    catch (const core::Error& e)
    {
        EXPECT_NE(std::string(e.what()).find("atlas description of atlas.png: line 1"), std::string::npos) << e.what();
    }
}

TEST_F(GxAtlasFramesTest, AMalformedDescriptionThrowsANamedErrorAndRegistersNothing)
{
    // 300 KB of "[" once overflowed the stack.
    static const std::string DEEP(300000, '[');
    const struct
    {
        const char* label;
        Reader reader;
        const char* text;
        const char* fault;
    } CASES[] = {
        {"json syntax", GxAtlasFrames::fromTexturePackerJson, "{\"frames\": [", "atlas.txt: line"},
        {"json nested too deep", GxAtlasFrames::fromTexturePackerJson, DEEP.c_str(),
         "atlas.txt: nesting deeper than 256 levels"},
        {"json frames", GxAtlasFrames::fromTexturePackerJson, "{\"frames\": 3}",
         "atlas.txt: \"frames\": expected an array or an object"},
        {"json entry", GxAtlasFrames::fromTexturePackerJson,
         R"({"frames": {"a": {"sourceSize": {}, "spriteSourceSize": {}}}})", "atlas.txt: frame \"a\": \"frame\""},
        {"json null entry", GxAtlasFrames::fromTexturePackerJson, R"({"frames": [null]})",
         "atlas.txt: frame \"null\": expected an object"},
        {"xml syntax", GxAtlasFrames::fromTexturePackerXml, "<atlas><sprite", "atlas.txt: offset"},
        {"xml empty", GxAtlasFrames::fromSparrow, "<!-- nothing -->", "atlas.txt: offset 16: No document element"},
        {"sparrow attribute", GxAtlasFrames::fromSparrow,
         R"(<a><SubTexture name="ok" x="0" y="0" width="1" height="1"/><SubTexture name="b" x="0" y="0" width="1"/></a>)",
         "atlas.txt: SubTexture[1]: missing attribute \"height\""},
        {"sparrow trimmed", GxAtlasFrames::fromSparrow,
         R"(<a><SubTexture name="t" x="0" y="0" width="1" height="1" frameX="0"/></a>)",
         "missing attribute \"frameY\""},
        {"libgdx entry", GxAtlasFrames::fromLibGdx,
         "a.png\nformat: RGBA8888\nfilter: Linear\nrepeat: none\nhero\n  size: 1, 1\n",
         "atlas.txt: line 5: entry \"hero\" lacks xy"},
        {"sprite sheet line", GxAtlasFrames::fromSpriteSheetPacker, "a = 0 0 1 1\njunk", "atlas.txt: line 2: expected"},
    };
    for (const auto& c : CASES)
    {
        GxG::bitmap->reset();
        library->texts["atlas.txt"] = c.text;
        try
        {
            (void)c.reader("atlas.png", std::string("atlas.txt"));
            // Unlike FAIL, this does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << c.label << ": expected an error";
        }
        catch (const core::Error& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.label << ": " << e.what();
        }
        // The image is cached even though its description failed. It must carry no collection,
        // since a half-filled one would be handed to the next reader.
        auto graphic = GxG::bitmap->get("atlas.png");
        ASSERT_NE(graphic, nullptr);
        EXPECT_EQ(graphic->get_atlasFrames(), nullptr) << c.label << ": nothing is registered";
    }
    // A good description afterwards is read as usual.
    library->texts["atlas.txt"] = "a = 0 0 1 1";
    // No reset comes before this call: it reuses the graphic of the last failed round, which shows
    // that the failure left nothing in the way.
    EXPECT_EQ(GxAtlasFrames::fromSpriteSheetPacker("atlas.png", std::string("atlas.txt"))->get_numFrames(), 1);
}

TEST_F(GxAtlasFramesTest, FiftyThousandFramesReadInReasonableTime)
{
    // Hash form: one record of 50,000 named frames, each 1 x 1 at (i % 200, i / 200).
    std::string text = "{\"frames\": {";
    for (int i = 0; i < 50000; ++i)
        text += (i ? "," : "") + std::string("\"f") + std::to_string(i) + "\": {\"frame\": {\"x\": " +
                std::to_string(i % 200) + ", \"y\": " + std::to_string(i / 200) +
                ", \"w\": 1, \"h\": 1}, \"rotated\": false, \"sourceSize\": {\"w\": 1, \"h\": 1}, "
                "\"spriteSourceSize\": {\"x\": 0, \"y\": 0}}";
    text += "}}";
    // 200 x 250 gives 50,000 pixels, one for each frame, the last being at (49999 % 200, 49999 /
    // 200) = (199, 249).
    auto image = std::make_shared<kit::BitmapData>(200, 250, true, 0);
    const std::clock_t start = std::clock(); // processor time: other work on the machine does not count
    const auto atlas = GxAtlasFrames::fromTexturePackerJson(image, text);
    // About 3 s; filling the record was quadratic and took far longer.
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 30);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->get_numFrames(), 50000);
    const auto last = atlas->getByName("f49999");
    ASSERT_NE(last, nullptr);
    EXPECT_DOUBLE_EQ(last->frame->x, 199);
    EXPECT_DOUBLE_EQ(last->frame->y, 249);
}

TEST_F(GxAtlasFramesTest, AddBorderTrimsEveryFrameAndIsShared)
{
    auto atlas = GxAtlasFrames::fromSpriteSheetPacker("atlas.png", std::string("a = 0 0 10 10\nb = 10 0 10 10"));
    auto inner = std::static_pointer_cast<GxAtlasFrames>(atlas->addBorder(GxPoint::weak(1, 1)));
    // "b" moves from (10, 0) to (11, 1) and loses 2 pixels each way: 10 - 2 = 8. The source size
    // shrinks with it.
    EXPECT_EQ(frameOf(inner, "b"), "(x: 11 | y: 1 | w: 8 | h: 8) (x: 8 | y: 8) (x: 0 | y: 0) 0");
    // Another request with equal values finds the same collection, so callers that ask for the
    // same border share its frames.
    EXPECT_EQ(atlas->addBorder(GxPoint::weak(1, 1)), inner);
    EXPECT_EQ(GxAtlasFrames::findFrame(GxG::bitmap->get("atlas.png"), GxPoint::weak(1, 1)), inner);
    // The border goes into a collection of its own; the original frames must stay as they were for
    // whoever holds them.
    EXPECT_EQ(frameOf(atlas, "b"), "(x: 10 | y: 0 | w: 10 | h: 10) (x: 10 | y: 10) (x: 0 | y: 0) 0");
}
} // namespace
