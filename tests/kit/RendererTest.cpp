#include "kit/Renderer.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/GL.h"
#include "kit/OpenGLView.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/StorageReserve.h"
#include "kit/Tilesheet.h"

#include "bench/AllocationCounter.h"
#include "support/KitHarness.h"
#include "support/TestImages.h"
#include "support/TestSheets.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using kit::BitmapData;
using kit::Rectangle;
using kit::Sprite;
using kit::Tilesheet;
using kit::test::Argb;
using kit::test::KitHarness;
using kit::test::pixelsOf;
using kit::test::quadrantSheet;
using kit::test::RECT_2X2_ALPHA;

std::shared_ptr<Sprite> filled(std::uint32_t rgb, double alpha, double x, double y, double w, double h)
{
    auto s = std::make_shared<Sprite>();
    s->get_graphics().beginFill(rgb, alpha);
    s->get_graphics().drawRect(x, y, w, h);
    s->get_graphics().endFill();
    return s;
}

TEST(Renderer, ClearsToTheStageColourAndDrawsSolidFillsExactly)
{
    KitHarness h(32, 24, 0x336699);
    h.root()->addChild(filled(0xFF8000, 1, 4, 4, 8, 8));
    h.frame();
    EXPECT_EQ(h.pixel(0, 0), Argb{0xFF336699});
    EXPECT_EQ(h.pixel(4, 4), Argb{0xFFFF8000});
    EXPECT_EQ(h.pixel(11, 11), Argb{0xFFFF8000});
    EXPECT_EQ(h.pixel(12, 12), Argb{0xFF336699});
}

// Straight 0x80FF0000 premultiplied on upload to (128, 0, 0, 128), drawn with (ONE, ONE_MINUS_SRC_ALPHA):
// each channel is src + dst * 127/255.
TEST(Renderer, HalfTransparentPixelsBlendPremultipliedToTheExpectedBytes)
{
    const struct
    {
        const char* label;
        std::uint32_t background, pixel, expected;
    } CASES[] = {
        {"half red over white", 0xFFFFFF, 0x80FF0000, 0xFFFF7F7F},
        {"half red over black", 0x000000, 0x80FF0000, 0xFF800000},
        {"half red over blue", 0x0000FF, 0x80FF0000, 0xFF80007F},
        {"half black over white", 0xFFFFFF, 0x80000000, 0xFF7F7F7F},
        {"transparent draws nothing", 0x123456, 0x00FFFFFF, 0xFF123456},
    };
    for (const auto& c : CASES)
    {
        KitHarness h(8, 8, c.background);
        auto bitmap = std::make_shared<kit::Bitmap>(std::make_shared<BitmapData>(4, 4, true, c.pixel));
        h.root()->addChild(bitmap);
        h.frame();
        EXPECT_EQ(h.pixel(1, 1), Argb{c.expected}) << c.label;
        EXPECT_EQ(h.pixel(5, 5), Argb{0xFF000000u | c.background}) << c.label;
    }
}

TEST(Renderer, AChangedBitmapIsUploadedAgain)
{
    KitHarness h(8, 8, 0xFFFFFF);
    auto data = std::make_shared<BitmapData>(1, 1, true, 0x00000000);
    auto bitmap = std::make_shared<kit::Bitmap>(data);
    bitmap->set_scaleX(8);
    bitmap->set_scaleY(8);
    h.root()->addChild(bitmap);
    h.frame();
    EXPECT_EQ(h.pixel(3, 3), Argb{0xFFFFFFFF});
    data->setPixel32(0, 0, 0x80000000);
    h.frame();
    EXPECT_EQ(h.pixel(3, 3), Argb{0xFF7F7F7F});
    data->lock();
    data->setPixel32(0, 0, 0xFF000000);
    h.frame();
    EXPECT_EQ(h.pixel(3, 3), Argb{0xFF7F7F7F}) << "a locked bitmap keeps its old texture";
    data->unlock();
    h.frame();
    EXPECT_EQ(h.pixel(3, 3), Argb{0xFF000000});
}

TEST(Renderer, FillsAndTilesDrawInSubmissionOrder)
{
    KitHarness h(16, 16);
    auto canvas = std::make_shared<Sprite>();
    kit::Graphics& g = canvas->get_graphics();
    g.beginFill(0x0000FF);
    g.drawRect(0, 0, 6, 6);
    g.endFill();
    const std::vector<double> green = {2, 2, 2, 0, 2, 2, 2, 0, 0, 2, 1};
    g.drawTiles(quadrantSheet(), green, false, RECT_2X2_ALPHA);
    g.beginFill(0xFF0000);
    g.drawRect(4, 4, 4, 4);
    g.endFill();
    h.root()->addChild(canvas);
    h.frame();
    EXPECT_EQ(h.pixel(1, 1), Argb{0xFF0000FF});
    EXPECT_EQ(h.pixel(3, 3), Argb{0xFF00FF00});
    EXPECT_EQ(h.pixel(5, 5), Argb{0xFFFF0000});
    EXPECT_EQ(h.stage().lastDrawCalls(), 1) << "fill, tiles, fill: two textures of one blend share a draw";
    h.frame();
    EXPECT_EQ(h.pixel(3, 3), Argb{0xFF00FF00}) << "retained: drawn again without new commands";
}

TEST(Renderer, TilesOfOneTextureAndBlendGoOutInOneDrawCall)
{
    KitHarness h(64, 64);
    auto canvas = std::make_shared<Sprite>();
    std::vector<double> data;
    for (int i = 0; i < 500; ++i)
    {
        const double tile[] = {static_cast<double>(i % 60), static_cast<double>(i / 60 * 2), 0, 0, 1, 1, 1, 0, 0, 1, 1};
        data.insert(data.end(), std::begin(tile), std::end(tile));
    }
    const auto sheet = quadrantSheet();
    canvas->get_graphics().drawTiles(sheet, data, false, RECT_2X2_ALPHA);
    canvas->get_graphics().drawTiles(sheet, data, false, RECT_2X2_ALPHA);
    h.root()->addChild(canvas);
    h.frame();
    EXPECT_EQ(h.stage().lastDrawCalls(), 1) << "two calls with one sheet and blend join one batch";
    canvas->get_graphics().drawTiles(sheet, data, false, RECT_2X2_ALPHA | Tilesheet::TILE_BLEND_ADD);
    h.frame();
    EXPECT_EQ(h.stage().lastDrawCalls(), 2) << "a new blend mode starts a batch";
}

TEST(Renderer, TileBlendFlagsGiveTheExpectedBytes)
{
    const struct
    {
        const char* label;
        int flag;
        std::uint32_t background, tile, expected;
    } MODES[] = {
        {"add", Tilesheet::TILE_BLEND_ADD, 0x808080, 0xFF404040, 0xFFC0C0C0},
        {"subtract", Tilesheet::TILE_BLEND_SUBTRACT, 0x808080, 0xFF404040, 0xFF404040},
        {"multiply", Tilesheet::TILE_BLEND_MULTIPLY, 0x808080, 0xFF808080, 0xFF404040},
        {"screen", Tilesheet::TILE_BLEND_SCREEN, 0x808080, 0xFF808080, 0xFFC0C0C0},
        {"normal", 0, 0x0000FF, 0x80FF0000, 0xFF80007F},
    };
    for (const auto& m : MODES)
    {
        KitHarness h(8, 8, m.background);
        auto sheet = std::make_shared<Tilesheet>(std::make_shared<BitmapData>(1, 1, true, m.tile));
        auto canvas = std::make_shared<Sprite>();
        const std::vector<double> tile = {0, 0, 0, 0, 1, 1, 4, 0, 0, 4, 1};
        canvas->get_graphics().drawTiles(sheet, tile, false, RECT_2X2_ALPHA | m.flag);
        h.root()->addChild(canvas);
        h.frame();
        EXPECT_EQ(h.pixel(1, 1), Argb{m.expected}) << m.label;
    }
}

TEST(Renderer, TileColourMultipliersAndAlphaTintTheTexel)
{
    KitHarness h(8, 8, 0x000000);
    auto sheet = std::make_shared<Tilesheet>(std::make_shared<BitmapData>(1, 1, true, 0xFFFFFFFF));
    auto canvas = std::make_shared<Sprite>();
    // rgb (1, 0.25, 0) at alpha 1: 0.25 * 255 = 63.75 -> 64; then a second tile at alpha 0.25 -> 64 grey.
    const std::vector<double> tiles = {0, 0, 0, 0, 1, 1, 4, 0, 0, 4, 1, 0.25, 0, 1,
                                       4, 4, 0, 0, 1, 1, 4, 0, 0, 4, 1, 1,    1, 0.25};
    canvas->get_graphics().drawTiles(sheet, tiles, false, RECT_2X2_ALPHA | Tilesheet::TILE_RGB);
    h.root()->addChild(canvas);
    h.frame();
    EXPECT_EQ(h.pixel(1, 1), Argb{0xFFFF4000});
    EXPECT_EQ(h.pixel(5, 5), Argb{0xFF404040});
}

TEST(Renderer, MultipliersAboveOneBrightenAndClampAt255)
{
    KitHarness h(8, 4, 0x000000);
    auto sheet = std::make_shared<Tilesheet>(std::make_shared<BitmapData>(1, 1, true, 0xFF808080));
    auto canvas = std::make_shared<Sprite>();
    // Plain grey, then rgb (2, 1.5, 1): 128 * 2 = 256 -> 255, 128 * 1.5 = 192, 128.
    const std::vector<double> tiles = {0, 0, 0, 0, 1, 1, 4, 0, 0, 4, 1, 1,   1, 1,
                                       4, 0, 0, 0, 1, 1, 4, 0, 0, 4, 2, 1.5, 1, 1};
    canvas->get_graphics().drawTiles(sheet, tiles, false, RECT_2X2_ALPHA | Tilesheet::TILE_RGB);
    h.root()->addChild(canvas);
    h.frame();
    EXPECT_EQ(h.pixel(1, 1), Argb{0xFF808080});
    EXPECT_EQ(h.pixel(5, 1), Argb{0xFFFFC080});
}

TEST(Renderer, AlphaAndColourTransformsComposeDownTheTreeAndAlphaIsClamped)
{
    KitHarness h(16, 8, 0x000000);
    auto parent = std::make_shared<Sprite>();
    parent->set_alpha(0.5);
    auto child = filled(0xFFFFFF, 1, 0, 0, 4, 4);
    child->set_alpha(0.5);
    parent->addChild(child);
    h.root()->addChild(parent);
    auto tinted = std::make_shared<Sprite>();
    kit::ColorTransform ct = tinted->get_transform().get_colorTransform();
    ct.redMultiplier = 0.25;
    ct.blueMultiplier = 0;
    tinted->get_transform().set_colorTransform(ct);
    tinted->addChild(filled(0xFFFFFF, 1, 4, 0, 4, 4));
    h.root()->addChild(tinted);
    auto bright = filled(0xFFFFFF, 1, 8, 0, 4, 4);
    bright->set_alpha(1.5);
    h.root()->addChild(bright);
    auto negative = filled(0xFFFFFF, 1, 12, 0, 4, 4);
    negative->set_alpha(-1);
    h.root()->addChild(negative);
    h.frame();
    EXPECT_EQ(h.pixel(1, 1), Argb{0xFF404040}) << "0.5 * 0.5 of white: 63.75 -> 64";
    EXPECT_EQ(h.pixel(5, 1), Argb{0xFF40FF00}) << "red quartered, blue removed";
    EXPECT_EQ(h.pixel(9, 1), Argb{0xFFFFFFFF}) << "alpha above 1 counts as 1";
    EXPECT_EQ(h.pixel(13, 1), Argb{0xFF000000}) << "alpha below 0 counts as 0";
}

TEST(Renderer, ColourOffsetsReachTheScreenForBitmaps)
{
    KitHarness h(8, 8, 0x000000);
    auto bitmap = std::make_shared<kit::Bitmap>(std::make_shared<BitmapData>(4, 4, true, 0xFF000000));
    bitmap->get_transform().set_colorTransform(kit::ColorTransform(1, 1, 1, 1, 64, 0, 128, 0));
    h.root()->addChild(bitmap);
    h.frame();
    EXPECT_EQ(h.pixel(1, 1), Argb{0xFF400080});
}

TEST(Renderer, InvisibleObjectsHideTheirSubtree)
{
    KitHarness h(8, 8, 0x000000);
    auto overlay = std::make_shared<Sprite>();
    overlay->addChild(filled(0xFFFFFF, 1, 0, 0, 8, 8));
    h.root()->addChild(overlay);
    overlay->set_visible(false);
    h.frame();
    EXPECT_EQ(h.pixel(4, 4), Argb{0xFF000000});
    overlay->set_visible(true);
    h.frame();
    EXPECT_EQ(h.pixel(4, 4), Argb{0xFFFFFFFF});
}

TEST(Renderer, ScrollRectClipsAndScrollsTheContent)
{
    KitHarness h(32, 32, 0x000000);
    auto clip = std::make_shared<Sprite>();
    clip->set_x(10);
    clip->set_y(10);
    clip->set_scrollRect(Rectangle{0, 0, 5, 5});
    clip->addChild(filled(0xFFFFFF, 1, 0, 0, 20, 20));
    h.root()->addChild(clip);
    auto scrolled = std::make_shared<Sprite>();
    scrolled->set_x(20);
    scrolled->set_scrollRect(Rectangle{4, 0, 4, 4});
    scrolled->addChild(filled(0xFF0000, 1, 0, 0, 4, 4)); // scrolled out of view
    scrolled->addChild(filled(0x00FF00, 1, 4, 0, 4, 4)); // shown at the origin
    h.root()->addChild(scrolled);
    h.frame();
    EXPECT_EQ(h.pixel(10, 10), Argb{0xFFFFFFFF});
    EXPECT_EQ(h.pixel(14, 14), Argb{0xFFFFFFFF});
    EXPECT_EQ(h.pixel(15, 14), Argb{0xFF000000});
    EXPECT_EQ(h.pixel(14, 15), Argb{0xFF000000});
    EXPECT_EQ(h.pixel(9, 9), Argb{0xFF000000});
    EXPECT_EQ(h.pixel(20, 1), Argb{0xFF00FF00});
    EXPECT_EQ(h.pixel(23, 3), Argb{0xFF00FF00});
    EXPECT_EQ(h.pixel(24, 1), Argb{0xFF000000});
}

TEST(Renderer, QuarterTurnedBitmapsStayPixelExact)
{
    KitHarness h(8, 8, 0x000000);
    auto data = std::make_shared<BitmapData>(3, 2, true, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            data->setPixel32(x, y, 0xFF000000u | static_cast<std::uint32_t>((y * 3 + x + 1) * 40) << 8);
    auto bitmap = std::make_shared<kit::Bitmap>(data);
    bitmap->set_x(2);
    bitmap->set_rotation(90); // source (sx, sy) lands on (1 - sy, sx) before the move
    h.root()->addChild(bitmap);
    h.frame();
    for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 3; ++sx)
            EXPECT_EQ(h.pixel(1 - sy, sx), Argb{data->getPixel32(sx, sy)}) << sx << ',' << sy;
}

TEST(Renderer, VectorShapesRenderThroughCairoOnScreen)
{
    KitHarness h(16, 16, 0x000000);
    auto s = std::make_shared<Sprite>();
    kit::Graphics& g = s->get_graphics();
    g.moveTo(0, 0);
    g.beginFill(0xFF0000);
    g.lineTo(12, 0);
    g.lineTo(0, 12);
    g.endFill();
    g.lineStyle(2, 0x00FF00);
    g.moveTo(0, 14);
    g.lineTo(16, 14);
    h.root()->addChild(s);
    h.frame();
    EXPECT_EQ(h.pixel(2, 2), Argb{0xFFFF0000});
    EXPECT_EQ(h.pixel(10, 10), Argb{0xFF000000});
    EXPECT_EQ(h.pixel(5, 13), Argb{0xFF00FF00});
    EXPECT_EQ(h.pixel(5, 14), Argb{0xFF00FF00});
    s->set_x(2); // a moved shape is rasterised again
    h.frame();
    EXPECT_EQ(h.pixel(2, 2), Argb{0xFFFF0000});
    EXPECT_EQ(h.pixel(1, 5), Argb{0xFF000000});
}

// Content supplied as a bitmap at the origin, as a text field does.
struct Label : kit::InteractiveObject
{
    std::shared_ptr<BitmapData> picture = std::make_shared<BitmapData>(2, 2, true, 0xFF00FFFF);
    BitmapData* contentBitmap() override { return picture.get(); }
};

TEST(Renderer, ContentBitmapsDrawAtTheLocalOrigin)
{
    KitHarness h(8, 8, 0x000000);
    auto label = std::make_shared<Label>();
    label->set_x(3);
    label->set_y(4);
    label->set_scaleX(2);
    h.root()->addChild(label);
    h.frame();
    EXPECT_EQ(h.pixel(3, 4), Argb{0xFF00FFFF});
    EXPECT_EQ(h.pixel(6, 5), Argb{0xFF00FFFF});
    EXPECT_EQ(h.pixel(7, 5), Argb{0xFF000000});
}

TEST(Renderer, GlViewsDrawInDisplayOrderAndTheRendererRestoresItsState)
{
    KitHarness h(16, 16, 0x000000);
    auto view = std::make_shared<kit::OpenGLView>();
    int calls = 0;
    view->render = [&](const Rectangle& r)
    {
        ++calls;
        EXPECT_EQ(r.width, 16);
        kit::GL::enable(kit::GL::SCISSOR_TEST);
        kit::GL::scissor(0, 0, 16, 16);
        kit::GL::clearColor(0, 0, 1, 1);
        kit::GL::clear(kit::GL::COLOR_BUFFER_BIT);
        kit::GL::enable(kit::GL::TEXTURE_2D); // meaningless in ES 2.0: must not raise an error
        EXPECT_EQ(kit::GL::getError(), kit::GL::NO_ERROR);
        kit::GL::disable(kit::GL::BLEND);
    };
    h.root()->addChild(filled(0xFF0000, 1, 0, 0, 16, 16)); // beneath: covered by the view
    h.root()->addChild(view);
    h.root()->addChild(filled(0x00FF00, 0.25, 8, 8, 8, 8)); // above: blended over the view's blue
    h.frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(h.pixel(2, 2), Argb{0xFF0000FF});
    EXPECT_EQ(h.pixel(12, 12), Argb{0xFF0040BF}); // a quarter green over blue (63.75, 191.25), blending back on
}

namespace
{
// A framebuffer with a texture of width x height, as a post-processing pass makes; none when incomplete.
std::pair<kit::GLFramebuffer, kit::GLTexture> captureTarget(int width, int height)
{
    using kit::GL;
    const kit::GLFramebuffer framebuffer = GL::createFramebuffer();
    const kit::GLTexture texture = GL::createTexture();
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    GL::bindTexture(GL::TEXTURE_2D, texture);
    GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, width, height, 0, GL::RGBA, GL::UNSIGNED_BYTE, nullptr);
    GL::framebufferTexture2D(GL::FRAMEBUFFER, GL::COLOR_ATTACHMENT0, GL::TEXTURE_2D, texture, 0);
    const bool complete = GL::checkFramebufferStatus(GL::FRAMEBUFFER) == GL::FRAMEBUFFER_COMPLETE;
    GL::bindFramebuffer(GL::FRAMEBUFFER, kit::GLFramebuffer{});
    return {complete ? framebuffer : kit::GLFramebuffer{}, texture};
}
} // namespace

TEST(Renderer, TheDisplayListDrawsIntoTheFramebufferAViewCapturedDuringTheFrame)
{
    KitHarness h(8, 8, 0x000000);
    using kit::GL;
    const auto [framebuffer, texture] = captureTarget(8, 8);
    ASSERT_TRUE(framebuffer);
    // As a post-processing pass does: bind and clear its framebuffer while the game draws.
    h.stage().addEventListener(kit::Event::ENTER_FRAME, kit::EventDispatcher::Listener(
                                                            [target = framebuffer](kit::Event&)
                                                            {
                                                                GL::bindFramebuffer(GL::FRAMEBUFFER, target);
                                                                GL::clearColor(0, 0, 0, 1);
                                                                GL::clear(GL::COLOR_BUFFER_BIT | GL::DEPTH_BUFFER_BIT);
                                                            }));
    h.root()->addChild(filled(0xFFFFFF, 1, 0, 0, 4, 4));
    h.frame();
    EXPECT_EQ(h.pixel(1, 1), Argb{0xFF000000}) << "the screen only got the clear";
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    EXPECT_EQ(h.pixel(1, 1), Argb{0xFFFFFFFF}) << "the picture went to the captured framebuffer";
    EXPECT_EQ(h.pixel(6, 6), Argb{0xFF000000});
    GL::bindFramebuffer(GL::FRAMEBUFFER, kit::GLFramebuffer{});
    GL::deleteTexture(texture);
    GL::deleteFramebuffer(framebuffer);
}

TEST(Renderer, AWarmFrameAllocatesNothing)
{
    // Every C++ allocation of this program is counted (bench/AllocationCounter.cpp), except under
    // AddressSanitizer, which owns operator new.
#ifdef MARROWICK_SANITIZE
    GTEST_SKIP() << "the sanitizer replaces operator new";
#else
    KitHarness h(64, 64, 0x000000);
    auto canvas = std::make_shared<Sprite>();
    auto sheet = quadrantSheet();
    std::vector<double> data;
    for (int i = 0; i < 200; ++i)
    {
        const double tile[] = {
            static_cast<double>(i % 60), static_cast<double>(i / 60), 0, 0, 2, 2, 1, 0, 0, 1, 1, 1, 1, 0.5};
        data.insert(data.end(), std::begin(tile), std::end(tile));
    }
    auto label = std::make_shared<Label>();
    h.root()->addChild(canvas);
    h.root()->addChild(label);
    auto shape = std::make_shared<Sprite>();
    shape->get_graphics().beginFill(0xFFFFFF);
    shape->get_graphics().drawCircle(30, 30, 10);
    h.root()->addChild(shape);
    // What a camera does every frame: clear, background fill, tiles, fade rectangle.
    const auto drawCamera = [&]
    {
        kit::Graphics& g = canvas->get_graphics();
        g.clear();
        g.beginFill(0x202020, 1);
        g.drawRect(-1, -1, 66, 66);
        g.endFill();
        g.drawTiles(sheet, data, false, RECT_2X2_ALPHA | Tilesheet::TILE_RGB);
        g.beginFill(0x000000, 0.25);
        g.drawRect(0, 0, 64, 64);
        g.endFill();
    };
    for (int warm = 0; warm < 3; ++warm)
    {
        drawCamera();
        label->picture->setPixel32(0, 0, 0xFF000000u + static_cast<std::uint32_t>(warm));
        h.frame();
    }
    const long long before = bench::allocationCount();
    ASSERT_GT(before, 0) << "the counter sees allocations at all";
    drawCamera();
    label->picture->setPixel32(0, 0, 0xFF0000FF);
    h.stage().dispatchEnterFrame();
    h.stage().render();
    EXPECT_EQ(bench::allocationCount() - before, 0);
#endif
}
// Ten opaque pictures of distinct colours, 1 x 1, drawn as 4 x 4 tiles.
constexpr std::uint32_t PICTURE_COLOURS[10] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF,
                                               0xFF00FFFF, 0xFF804000, 0xFF408000, 0xFF004080, 0xFFFFFFFF};

std::vector<std::shared_ptr<Tilesheet>> pictureSheets()
{
    std::vector<std::shared_ptr<Tilesheet>> sheets;
    for (const std::uint32_t c : PICTURE_COLOURS)
        sheets.push_back(std::make_shared<Tilesheet>(std::make_shared<BitmapData>(1, 1, true, c)));
    return sheets;
}

// One picture as a 4 x 4 tile in its own sprite at (x, y).
std::shared_ptr<Sprite> pictureQuad(const std::shared_ptr<Tilesheet>& sheet, double x, double y, int flags = 0,
                                    bool smooth = false)
{
    auto s = std::make_shared<Sprite>();
    s->set_x(x);
    s->set_y(y);
    const std::vector<double> tile = {0, 0, 0, 0, 1, 1, 4, 0, 0, 4, 1};
    s->get_graphics().drawTiles(sheet, tile, smooth, RECT_2X2_ALPHA | flags);
    return s;
}

TEST(Renderer, QuadsOfUpToEightPicturesShareADrawUnlessBlendClipOrSamplingDiffer)
{
    struct Quad
    {
        int picture;
        int flags = 0;
        bool clipped = false; // clipped to its own box
        bool smooth = false;
    };
    const int ADD = Tilesheet::TILE_BLEND_ADD;
    const struct
    {
        const char* label;
        std::vector<Quad> quads;
        int draws;
    } CASES[] = {
        {"one picture", {{0}, {0}, {0}, {0}}, 1},
        {"two pictures alternating", {{0}, {1}, {0}, {1}, {0}, {1}}, 1},
        {"eight pictures", {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}}, 1},
        {"eight pictures, then the first again", {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {0}}, 1},
        {"a ninth picture starts a draw", {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}}, 2},
        {"a ninth, then the first in the new draw", {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {0}, {9}}, 2},
        {"another blend mode between", {{0}, {1, ADD}, {0}}, 3},
        {"one added run of two pictures", {{0, ADD}, {1, ADD}, {2}}, 2},
        {"a clip between", {{0}, {1, 0, true}, {0}}, 3},
        {"one picture sampled two ways", {{0}, {0, 0, false, true}}, 2},
        {"sampled two ways with another between", {{0}, {1}, {0, 0, false, true}}, 2},
    };
    for (const auto& c : CASES)
    {
        KitHarness h(32, 16, 0x000000);
        const auto sheets = pictureSheets(); // textures belong to the harness's context
        for (std::size_t i = 0; i < c.quads.size(); ++i)
        {
            const Quad& q = c.quads[i];
            auto s = pictureQuad(sheets[static_cast<std::size_t>(q.picture)], static_cast<double>(i % 8 * 4),
                                 static_cast<double>(i / 8 * 4), q.flags, q.smooth);
            if (q.clipped)
                s->set_scrollRect(Rectangle{0, 0, 4, 4});
            h.root()->addChild(s);
        }
        h.frame();
        EXPECT_EQ(h.stage().lastDrawCalls(), c.draws) << c.label;
        for (std::size_t i = 0; i < c.quads.size(); ++i)
            EXPECT_EQ(h.pixel(static_cast<int>(i % 8 * 4 + 2), static_cast<int>(i / 8 * 4 + 2)),
                      Argb{PICTURE_COLOURS[c.quads[i].picture]})
                << c.label << ", quad " << i;
    }
}

// One picture as a size x size square at (x, y): a tile scaled by its sprite, or one quads command.
std::shared_ptr<Sprite> pictureSquare(const std::shared_ptr<Tilesheet>& sheet, double x, double y, double size,
                                      bool asQuads)
{
    if (!asQuads)
    {
        auto s = pictureQuad(sheet, x, y);
        s->set_scaleX(size / 4);
        s->set_scaleY(size / 4);
        return s;
    }
    auto s = std::make_shared<Sprite>();
    std::vector<float> quad;
    const double corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& [cx, cy] : corners)
        for (const double v : {x + cx * size, y + cy * size, cx, cy, 1.0, 1.0, 1.0, 1.0})
            quad.push_back(static_cast<float>(v));
    s->get_graphics().drawQuads(sheet->get_bitmapData(), quad, false, 0);
    return s;
}

TEST(Renderer, APictureCoveringManyPixelsNeverSharesADrawWithOtherPictures)
{
    // A draw of several pictures samples all of them for every pixel it covers: a large picture among them would
    // cost far more than the draw call it saves.
    struct Square
    {
        int picture;
        bool large;
    };
    const struct
    {
        const char* label;
        std::vector<Square> squares;
        int draws;
    } CASES[] = {
        {"small pictures share a draw", {{0, false}, {1, false}, {2, false}}, 1},
        {"a large picture between small ones", {{0, false}, {1, true}, {2, false}}, 3},
        {"small squares of the large one's picture join it", {{1, true}, {1, false}, {2, false}}, 2},
        {"a large picture after a draw of two", {{0, false}, {1, false}, {1, true}}, 2},
        {"large squares of one picture share a draw", {{3, true}, {3, true}}, 1},
    };
    for (const bool asQuads : {false, true})
        for (const auto& c : CASES)
        {
            KitHarness h(320, 300, 0x000000);
            const auto sheets = pictureSheets();
            for (std::size_t i = 0; i < c.squares.size(); ++i)
            {
                const Square& q = c.squares[i];
                // Large ones cover 280 x 280 at the origin (the last on top); small ones sit apart on the right.
                h.root()->addChild(q.large ? pictureSquare(sheets[static_cast<std::size_t>(q.picture)], 0, 0, 280, asQuads)
                                           : pictureSquare(sheets[static_cast<std::size_t>(q.picture)], 300,
                                                           static_cast<double>(i * 8), 4, asQuads));
            }
            h.frame();
            const std::string label = std::string(c.label) + (asQuads ? " (quads)" : " (tiles)");
            EXPECT_EQ(h.stage().lastDrawCalls(), c.draws) << label;
            int lastLarge = -1;
            for (std::size_t i = 0; i < c.squares.size(); ++i)
            {
                if (c.squares[i].large)
                {
                    lastLarge = c.squares[i].picture;
                    continue;
                }
                EXPECT_EQ(h.pixel(302, static_cast<int>(i * 8 + 2)), Argb{PICTURE_COLOURS[c.squares[i].picture]})
                    << label << ", square " << i;
            }
            if (lastLarge >= 0)
            {
                EXPECT_EQ(h.pixel(140, 140), Argb{PICTURE_COLOURS[lastLarge]}) << label;
            }
        }
}

TEST(Renderer, OverlappingQuadsOfAlternatingPicturesKeepTheirOrder)
{
    // Quad i covers columns i .. i + 3, so column j shows quad min(j, n - 1) on top.
    const struct
    {
        const char* label;
        int quads, pictures, draws;
    } CASES[] = {
        {"two pictures", 12, 2, 1},
        {"three pictures", 12, 3, 1},
        {"eight pictures", 16, 8, 1},
        {"ten: pictures 0-7, then 8, 9, 0-5, then 6-9", 20, 10, 3},
    };
    for (const auto& c : CASES)
    {
        KitHarness h(24, 4, 0x000000);
        const auto sheets = pictureSheets();
        for (int i = 0; i < c.quads; ++i)
            h.root()->addChild(pictureQuad(sheets[static_cast<std::size_t>(i % c.pictures)], i, 0));
        h.frame();
        EXPECT_EQ(h.stage().lastDrawCalls(), c.draws) << c.label;
        for (int j = 0; j < c.quads; ++j)
            EXPECT_EQ(h.pixel(j, 1), Argb{PICTURE_COLOURS[j % c.pictures]}) << c.label << ", column " << j;
    }
}

// Content that repaints a bitmap while the frame is drawn, as a text field renders itself when asked.
struct Repainter : kit::InteractiveObject
{
    std::shared_ptr<BitmapData> picture;
    std::uint32_t colour = 0;
    BitmapData* contentBitmap() override
    {
        picture->fillRect(Rectangle{0, 0, 2, 2}, colour);
        return picture.get();
    }
};

TEST(Renderer, ABitmapChangedDuringTheFrameLeavesWhatWasDrawnBeforeAsItWas)
{
    KitHarness h(12, 4, 0x000000);
    auto shared = std::make_shared<BitmapData>(2, 2, true, 0xFFFF0000);
    const auto sheets = pictureSheets();
    // Red, then blue, in every frame: the pixels read back are those of one frame however many were drawn.
    auto red = std::make_shared<Repainter>();
    red->picture = shared;
    red->colour = 0xFFFF0000;
    h.root()->addChild(red);
    h.root()->addChild(pictureQuad(sheets[1], 8, 0)); // pending with it in one draw
    auto repainter = std::make_shared<Repainter>();
    repainter->picture = shared;
    repainter->colour = 0xFF0000FF;
    repainter->set_x(4);
    h.root()->addChild(repainter);
    h.frame();
    EXPECT_EQ(h.pixel(1, 1), Argb{0xFFFF0000}) << "drawn before the change";
    EXPECT_EQ(h.pixel(5, 1), Argb{0xFF0000FF}) << "drawn after it";
    EXPECT_EQ(h.pixel(9, 1), Argb{PICTURE_COLOURS[1]});
}

// Triangle runs leave the frame's vertices at any count; the quads after them still start where they should.
TEST(Renderer, QuadsAfterTrianglesInOneFrameDrawTheirOwnVertices)
{
    KitHarness h(16, 8, 0x000000);
    const auto sheets = pictureSheets();
    for (int i = 0; i < 3; ++i)
    {
        auto s = std::make_shared<Sprite>();
        const double x = i * 5;
        const std::vector<double> triangle = {x, 0, x + 4, 0, x, 4}; // one triangle: three vertices
        s->get_graphics().beginFill(0xFFFFFF);
        s->get_graphics().drawTriangles(triangle);
        s->get_graphics().endFill();
        h.root()->addChild(s);
        h.root()->addChild(pictureQuad(sheets[static_cast<std::size_t>(i)], x, 4));
    }
    h.frame();
    EXPECT_EQ(h.stage().lastDrawCalls(), 6) << "triangles and quads alternate";
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(h.pixel(i * 5 + 1, 1), Argb{0xFFFFFFFF}) << i;
        EXPECT_EQ(h.pixel(i * 5 + 2, 6), Argb{PICTURE_COLOURS[i]}) << i;
    }
}

// Sampling is texture state: a smoothed and a plain drawing of one bitmap in one frame each keep theirs.
TEST(Renderer, OneBitmapDrawnSmoothedAndPlainKeepsBothSamplings)
{
    KitHarness h(16, 16, 0x000000);
    auto data = std::make_shared<BitmapData>(2, 1, true, 0xFF000000);
    data->setPixel32(1, 0, 0xFFFFFFFF);
    const auto sheets = pictureSheets();
    for (int row = 0; row < 2; ++row)
    {
        auto bitmap = std::make_shared<kit::Bitmap>(data, kit::PixelSnapping::AUTO, row == 1);
        bitmap->set_y(row * 8);
        bitmap->set_scaleX(8);
        bitmap->set_scaleY(4);
        h.root()->addChild(bitmap);
        h.root()->addChild(pictureQuad(sheets[0], 0, row * 8 + 4)); // another texture in between
    }
    h.frame();
    // Plain: a hard edge between the texels. Smoothed: texel centres at x = 4 and 12, grey between.
    EXPECT_EQ(h.pixel(7, 1), Argb{0xFF000000});
    EXPECT_EQ(h.pixel(8, 1), Argb{0xFFFFFFFF});
    for (const int x : {7, 8})
    {
        const std::uint32_t grey = h.pixel(x, 9).value & 0xFF;
        EXPECT_GT(grey, 0x40u) << x;
        EXPECT_LT(grey, 0xC0u) << x;
    }
}

TEST(Renderer, AnOpaqueRectangleOverTheWholeFrameBecomesTheClearColour)
{
    constexpr int W = 16, H = 12;
    const struct
    {
        const char* label;
        Rectangle rect;
        double alpha;
        kit::BlendMode blend;
        kit::ColorTransform ct;
        bool clippedNarrower;
        int probeX, probeY;
        std::uint32_t probe;
        int draws;
    } CASES[] = {
        // Replaced: the red beneath and its draw are gone.
        {"over the frame", {-1, -1, W + 2, H + 2}, 1, kit::BlendMode::NORMAL, {}, false, 3, 3, 0xFF336699, 1},
        {"exactly the frame", {0, 0, W, H}, 1, kit::BlendMode::NORMAL, {}, false, 3, 3, 0xFF336699, 1},
        {"green multiplied by 0", {0, 0, W, H}, 1, kit::BlendMode::NORMAL, {1, 0, 1, 1}, false, 3, 3, 0xFF330099, 1},
        // Drawn as a quad: red (added, a draw of its own), then the cover and the green fill in one draw.
        {"one pixel short", {0, 0, W, H - 1}, 1, kit::BlendMode::NORMAL, {}, false, 3, H - 1, 0xFF000000, 2},
        // Its clip parts it from the green as well.
        {"clipped narrower", {-1, -1, W + 2, H + 2}, 1, kit::BlendMode::NORMAL, {}, true, W - 1, 3, 0xFF000000, 3},
        {"translucent", {0, 0, W, H}, 1.0 / 3, kit::BlendMode::NORMAL, {}, false, W - 1, H - 1, 0xFF112233, 2},
        {"colour offsets", {0, 0, W, H}, 1, kit::BlendMode::NORMAL, {1, 1, 1, 1, 17}, false, 3, 3, 0xFF446699, 2},
        // Added like the red: the two join one draw, the green another.
        {"added", {0, 0, W, H}, 1, kit::BlendMode::ADD, {}, false, 3, 3, 0xFFFF6699, 2},
    };
    for (const auto& c : CASES)
    {
        KitHarness h(W, H, 0x000000);
        auto red = std::make_shared<kit::Bitmap>(std::make_shared<BitmapData>(4, 4, true, 0xFFFF0000));
        red->set_x(2);
        red->set_y(2);
        red->set_blendMode(kit::BlendMode::ADD);
        h.root()->addChild(red);
        auto cover = filled(0x336699, c.alpha, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        cover->set_blendMode(c.blend);
        cover->get_transform().set_colorTransform(c.ct);
        if (c.clippedNarrower)
            cover->set_scrollRect(Rectangle{0, 0, W - 1, H});
        h.root()->addChild(cover);
        h.root()->addChild(filled(0x00FF00, 1, 10, 2, 2, 2));
        h.frame();
        EXPECT_EQ(h.pixel(c.probeX, c.probeY), Argb{c.probe}) << c.label;
        EXPECT_EQ(h.pixel(10, 2), Argb{0xFF00FF00}) << c.label << ": drawn above the cover";
        EXPECT_EQ(h.stage().lastDrawCalls(), c.draws) << c.label;
    }
}

TEST(Renderer, TheClearForAnOpaqueCoverGivesTheBytesTheBlendedQuadGives)
{
    // Colours whose multiplied channels fall between whole bytes: a clear must round as drawing does.
    const kit::ColorTransform TRANSFORMS[] = {{0.7, 0.3, 0.55, 1}, {0.1, 0.9, 0.33, 1}, {1, 1, 1, 1}};
    for (const auto& ct : TRANSFORMS)
    {
        std::uint32_t bytes[2] = {};
        for (int covering = 0; covering < 2; ++covering)
        {
            KitHarness h(8, 8, 0xFFFFFF);
            // Covering, it is the clear; a row short, a blended quad.
            auto cover = filled(0x8B4C2D, 1, 0, 0, 8, covering ? 8 : 7);
            cover->get_transform().set_colorTransform(ct);
            h.root()->addChild(cover);
            h.frame();
            EXPECT_EQ(h.stage().lastDrawCalls(), covering ? 0 : 1);
            bytes[covering] = h.pixel(3, 3).value;
        }
        EXPECT_EQ(Argb{bytes[1]}, Argb{bytes[0]}) << ct.redMultiplier;
    }
}

TEST(Renderer, AnOpaqueCoverClearsTheFramebufferTheFrameDrawsInto)
{
    KitHarness h(8, 8, 0x000000);
    using kit::GL;
    const auto [framebuffer, texture] = captureTarget(8, 8);
    ASSERT_TRUE(framebuffer);
    h.stage().addEventListener(
        kit::Event::ENTER_FRAME,
        kit::EventDispatcher::Listener([target = framebuffer](kit::Event&)
                                       { GL::bindFramebuffer(GL::FRAMEBUFFER, target); }));
    // A GL view first: the cover after it still hides what it drew.
    auto view = std::make_shared<kit::OpenGLView>();
    view->render = [](const Rectangle&)
    {
        GL::clearColor(0, 0, 1, 1);
        GL::clear(GL::COLOR_BUFFER_BIT);
    };
    h.root()->addChild(view);
    h.root()->addChild(filled(0x336699, 1, 0, 0, 8, 8));
    h.frame();
    EXPECT_EQ(h.pixel(1, 1), Argb{0xFF000000}) << "the screen only got the stage's clear";
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    EXPECT_EQ(h.pixel(1, 1), Argb{0xFF336699}) << "the cover's clear went to the captured framebuffer";
    GL::bindFramebuffer(GL::FRAMEBUFFER, kit::GLFramebuffer{});
    GL::deleteTexture(texture);
    GL::deleteFramebuffer(framebuffer);
}

std::shared_ptr<Sprite> vectorShape()
{
    auto s = std::make_shared<Sprite>();
    kit::Graphics& g = s->get_graphics();
    g.beginFill(0x40C040, 0.75);
    g.drawCircle(6, 6, 5.3);
    g.endFill();
    g.lineStyle(1.5, 0xFFFFFF, 1);
    g.drawRect(1.2, 2.7, 9, 5);
    return s;
}

TEST(Renderer, AVectorShapeMovedByWholePixelsReusesItsPictureAndLooksAsIfDrawnAgain)
{
    constexpr int W = 32, H = 24;
    KitHarness h(W, H, 0x000000);
    kit::Renderer renderer; // its own, for its count of rasterisations
    auto shape = vectorShape();
    h.root()->addChild(shape);
    const struct
    {
        const char* label;
        double x, y, scale;
        bool rasterised;
    } STEPS[] = {
        {"first drawn", 10.25, 6.5, 1, true},
        {"moved by whole pixels", 13.25, 4.5, 1, false},
        {"moved back", 10.25, 6.5, 1, false},
        {"moved by half a pixel", 10.75, 6.5, 1, true},
        {"scaled", 10.75, 6.5, 1.5, true},
        {"cut by the frame's edge", -3.25, 6.5, 1.5, true},
        {"moved along, still cut to another size", -2.25, 6.5, 1.5, true},
        {"whole again", 4.75, 2.5, 1.5, true},
        {"and moved by whole pixels", 6.75, 3.5, 1.5, false},
    };
    for (const auto& step : STEPS)
    {
        shape->set_x(step.x);
        shape->set_y(step.y);
        shape->set_scaleX(step.scale);
        shape->set_scaleY(step.scale);
        const int before = renderer.vectorRasterizations();
        renderer.renderFrame(h.stage(), W, H, 0x000000);
        EXPECT_EQ(renderer.vectorRasterizations() - before, step.rasterised ? 1 : 0) << step.label;
        const std::vector<std::uint32_t> shown = renderer.readPixels(W, H);
        // The same commands in a new object, rasterised where it stands.
        h.root()->removeChild(shape);
        auto fresh = vectorShape();
        fresh->set_x(step.x);
        fresh->set_y(step.y);
        fresh->set_scaleX(step.scale);
        fresh->set_scaleY(step.scale);
        h.root()->addChild(fresh);
        renderer.renderFrame(h.stage(), W, H, 0x000000);
        const std::vector<std::uint32_t> expected = renderer.readPixels(W, H);
        h.root()->removeChild(fresh);
        h.root()->addChild(shape);
        int differing = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            differing += shown[i] != expected[i] ? 1 : 0;
        EXPECT_EQ(differing, 0) << step.label;
        EXPECT_NE(shown, std::vector<std::uint32_t>(shown.size(), 0xFF000000u)) << step.label << ": drawn at all";
    }
}

// A large picture is drawn only over its cells that show something, and without blending when it is opaque;
// the screen must end as drawing it whole leaves it. Two triangles are never cut up, so the same corners and
// texture coordinates drawn as triangles are the reference.
std::shared_ptr<BitmapData> sparsePicture()
{
    auto image = std::make_shared<BitmapData>(320, 288, true, 0);
    image->fillRect(Rectangle{40, 40, 64, 64}, 0xFFE02020);
    image->fillRect(Rectangle{0, 200, 320, 24}, 0x8020C040);
    image->setPixel32(160, 95, 0xFFFFFFFF); // on a cell's corner
    image->setPixel32(319, 287, 0x40FFFF00);
    return image;
}

std::shared_ptr<BitmapData> opaquePicture()
{
    auto image = std::make_shared<BitmapData>(300, 260, true, 0);
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x)
            image->setPixel32(x, y, 0xFF000000u | static_cast<std::uint32_t>((x * 7) % 256 << 16) |
                                        static_cast<std::uint32_t>((y * 5) % 256 << 8) |
                                        static_cast<std::uint32_t>((x + y) % 256));
    return image;
}

enum class Path
{
    Bitmap,
    Tiles,
    Quads,
    Triangles
};

std::shared_ptr<kit::DisplayObject> pictureBy(Path path, const std::shared_ptr<BitmapData>& image, bool smooth)
{
    const double w = image->get_width(), h = image->get_height();
    if (path == Path::Bitmap)
    {
        // Unsnapped, as triangles are.
        auto bitmap = std::make_shared<kit::Bitmap>(image, kit::PixelSnapping::NEVER);
        bitmap->set_smoothing(smooth);
        return bitmap;
    }
    auto s = std::make_shared<Sprite>();
    kit::Graphics& g = s->get_graphics();
    switch (path)
    {
    case Path::Tiles:
    {
        const std::vector<double> tile = {0, 0, 0, 0, w, h, 1, 0, 0, 1, 1};
        g.drawTiles(std::make_shared<Tilesheet>(image), tile, smooth, RECT_2X2_ALPHA);
        break;
    }
    case Path::Quads:
    {
        std::vector<float> quad;
        const double corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (const auto& [cx, cy] : corners)
            for (const double v : {cx * w, cy * h, cx, cy, 1.0, 1.0, 1.0, 1.0})
                quad.push_back(static_cast<float>(v));
        g.drawQuads(image, quad, smooth);
        break;
    }
    default:
    {
        const std::vector<double> vertices = {0, 0, w, 0, 0, h, w, h};
        const std::vector<int> indices = {0, 1, 2, 2, 1, 3};
        const std::vector<double> uvs = {0, 0, 1, 0, 0, 1, 1, 1};
        g.beginBitmapFill(image, nullptr, false, smooth);
        g.drawTriangles(vertices, indices, uvs);
        g.endFill();
        break;
    }
    }
    return s;
}

// The buffer a large upload converts its texels in is given back after it: a picture and a vector raster
// larger than the buffer kept between uploads arrive whole, every texel where it belongs, when made and
// when sent again at the same size.
TEST(Renderer, LargePicturesAndRastersArriveWholeWhenMadeAndWhenSentAgain)
{
    constexpr int W = 700, H = 420; // 1.1 MB of texels
    const auto colourAt = [](int x, int y)
    { return 0xFF000000u | static_cast<std::uint32_t>(y) << 12 | static_cast<std::uint32_t>(x); };
    const auto stripe = [](int y) { return 0xFF000000u | static_cast<std::uint32_t>(y / 10 * 0x030507); };
    const auto expectEverywhere = [&](KitHarness& h, const auto& want, const char* label)
    {
        const std::vector<std::uint32_t> got = h.pixels();
        int wrong = 0, firstAt = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (got[static_cast<std::size_t>(y * W + x)] != want(x, y))
                {
                    firstAt = firstAt < 0 ? y * W + x : firstAt;
                    ++wrong;
                }
        EXPECT_EQ(wrong, 0) << label << ", first at (" << firstAt % W << ", " << firstAt / W << ")";
    };

    KitHarness h(W, H, 0x000000);
    const auto picture = std::make_shared<BitmapData>(W, H, false, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            picture->setPixel32(x, y, colourAt(x, y));
    h.root()->addChild(std::make_shared<kit::Bitmap>(picture));
    h.frame();
    expectEverywhere(h, colourAt, "picture made");
    picture->setPixel32(650, 400, 0xFF123456);
    h.frame();
    expectEverywhere(
        h, [&](int x, int y) { return x == 650 && y == 400 ? 0xFF123456u : colourAt(x, y); }, "picture sent again");

    // Two rectangles to a fill make a vector run, rasterised and cached as one texture.
    h.root()->removeChildren();
    auto stripes = std::make_shared<Sprite>();
    h.root()->addChild(stripes);
    const auto drawStripes = [&](int shift)
    {
        kit::Graphics& g = stripes->get_graphics();
        g.clear();
        for (int y = 0; y < H; y += 10)
        {
            g.beginFill(stripe(y + shift) & 0xFFFFFF, 1);
            g.drawRect(0, y, W, 5);
            g.drawRect(0, y + 5, W, 5);
        }
        g.endFill();
    };
    drawStripes(0);
    h.frame();
    expectEverywhere(
        h, [&](int, int y) { return stripe(y); }, "raster made");
    drawStripes(10);
    h.frame();
    expectEverywhere(
        h, [&](int, int y) { return stripe(y + 10); }, "raster sent again");
}

TEST(Renderer, ALargePictureLooksAsIfDrawnWhole)
{
    const struct
    {
        const char* label;
        double x, y, rotation, scaleX, scaleY, alpha;
        bool smooth;
        kit::BlendMode blend;
    } CASES[] = {
        {"upright at whole pixels", 12, 20, 0, 1, 1, 1, false, kit::BlendMode::NORMAL},
        {"at fractions of a pixel, smoothed", 12.37, 20.61, 0, 1, 1, 1, true, kit::BlendMode::NORMAL},
        {"turned and shrunk, smoothed", 190, 8, 33, 0.8, 0.75, 1, true, kit::BlendMode::NORMAL},
        {"mirrored both ways", 400, 330, 0, -1, -1.1, 1, false, kit::BlendMode::NORMAL},
        {"half transparent", 30, 10, 0, 1.2, 1.2, 0.5, true, kit::BlendMode::NORMAL},
        {"added", 12, 20, 10, 1, 1, 1, true, kit::BlendMode::ADD},
        {"multiplied", 12, 20, 0, 1, 1, 1, false, kit::BlendMode::MULTIPLY},
    };
    constexpr int W = 420, H = 360;
    for (const bool opaque : {false, true})
        for (const auto& c : CASES)
            for (const Path path : {Path::Bitmap, Path::Tiles, Path::Quads})
            {
                std::vector<std::uint32_t> frames[2];
                int drawn = 0;
                for (const Path drawnBy : {path, Path::Triangles})
                {
                    KitHarness h(W, H, 0x305070);
                    h.root()->addChild(filled(0xC0C0C0, 1, 0, 0, W / 2.0, H)); // what the picture lies over
                    auto picture = pictureBy(drawnBy, opaque ? opaquePicture() : sparsePicture(), c.smooth);
                    picture->set_x(c.x);
                    picture->set_y(c.y);
                    picture->set_rotation(c.rotation);
                    picture->set_scaleX(c.scaleX);
                    picture->set_scaleY(c.scaleY);
                    picture->set_alpha(c.alpha);
                    picture->set_blendMode(c.blend);
                    h.root()->addChild(picture);
                    h.frame();
                    frames[drawn++] = h.pixels();
                }
                // Sampling between texels may round one step apart where the picture is cut.
                int unlike = 0, firstAt = -1;
                for (std::size_t i = 0; i < frames[0].size(); ++i)
                    for (int shift = 0; shift < 32; shift += 8)
                    {
                        const int a = static_cast<int>((frames[0][i] >> shift) & 0xFF);
                        const int b = static_cast<int>((frames[1][i] >> shift) & 0xFF);
                        const int most = c.smooth ? 1 : 0;
                        if (std::abs(a - b) > most)
                        {
                            firstAt = firstAt < 0 ? static_cast<int>(i) : firstAt;
                            ++unlike;
                        }
                    }
                EXPECT_EQ(unlike, 0) << c.label << (opaque ? ", opaque" : ", sparse") << ", path "
                                     << static_cast<int>(path) << ", first at (" << firstAt % W << ", "
                                     << firstAt / W << ")";
            }
}

TEST(Renderer, AnOpaqueLargePictureDrawsApartFromBlendedQuadsOfItsTexture)
{
    KitHarness h(320, 280, 0x000000);
    const auto image = opaquePicture();
    h.root()->addChild(pictureBy(Path::Quads, image, false));
    auto small = pictureBy(Path::Quads, image, false);
    small->set_scaleX(0.1);
    small->set_scaleY(0.1);
    small->set_alpha(0.5);
    small->set_x(100);
    h.root()->addChild(small);
    h.frame();
    EXPECT_EQ(h.stage().lastDrawCalls(), 2) << "one draw unblended, one blended";
    EXPECT_EQ(h.pixel(50, 100), Argb{0xFF000000u | image->getPixel32(50, 100)});
}

TEST(Renderer, OneTexelOfALargePictureStretchedOverManyPixelsIsDrawn)
{
    KitHarness h(320, 320, 0x000000);
    // The middle of the red square's column 50, texture coordinates the same at both sides.
    const float u = 50.5f / 320, v = 70.5f / 288;
    std::vector<float> quad;
    const double corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& [cx, cy] : corners)
        for (const double value : {cx * 300, cy * 300, static_cast<double>(u), static_cast<double>(v), 1.0, 1.0, 1.0,
                                   1.0})
            quad.push_back(static_cast<float>(value));
    auto s = std::make_shared<Sprite>();
    s->get_graphics().drawQuads(sparsePicture(), quad);
    h.root()->addChild(s);
    h.frame();
    EXPECT_EQ(h.pixel(150, 150), Argb{0xFFE02020});
    EXPECT_EQ(h.pixel(299, 299), Argb{0xFFE02020});
}

TEST(Renderer, APictureOfOneColourLooksAsItDoesWithAllItsPixels)
{
    // A bitmap still of the colour it was made with is uploaded as one texel.
    const struct
    {
        const char* label;
        std::uint32_t argb;
        double x, y, rotation, scale, alpha;
        bool smooth;
    } CASES[] = {
        {"an opaque veil", 0xFF786B64, -20, -20, 0, 1, 1, false},
        {"a white veil at 0.4", 0xFFFFFFFF, -20, -20, 0, 1, 0.4, false},
        {"half transparent, turned and smoothed", 0x80C03010, 60, -40, 21, 0.9, 1, true},
        {"at fractions of a pixel, shrunk", 0xFF20A040, 10.4, 7.7, 0, 0.37, 0.8, true},
        {"fully transparent", 0x00FFFFFF, -20, -20, 0, 1, 1, true},
    };
    constexpr int W = 300, H = 200;
    for (const auto& c : CASES)
        for (const Path path : {Path::Bitmap, Path::Tiles, Path::Quads, Path::Triangles})
        {
            std::vector<std::uint32_t> frames[2];
            for (const bool expanded : {false, true})
            {
                KitHarness h(W, H, 0x305070);
                h.root()->addChild(filled(0xC0C0C0, 1, 0, 0, W / 2.0, H));
                auto image = std::make_shared<BitmapData>(W + 40, H + 40, true, c.argb);
                if (expanded)
                    (void)image->editPixels();
                auto picture = pictureBy(path, image, c.smooth);
                picture->set_x(c.x);
                picture->set_y(c.y);
                picture->set_rotation(c.rotation);
                picture->set_scaleX(c.scale);
                picture->set_scaleY(c.scale);
                picture->set_alpha(c.alpha);
                h.root()->addChild(picture);
                h.frame();
                frames[expanded ? 1 : 0] = h.pixels();
            }
            EXPECT_TRUE(frames[0] == frames[1]) << c.label << ", path " << static_cast<int>(path);
        }
}

TEST(Renderer, APictureWhoseEveryPixelIsTransparentCostsNoDrawUnlessColourOffsetsLightIt)
{
    // An empty text field's picture, say: written, so not of one colour, yet showing nothing.
    const struct
    {
        kit::BlendMode blend;
        bool offsets;
    } CASES[] = {
        {kit::BlendMode::ADD, false},      {kit::BlendMode::MULTIPLY, false}, {kit::BlendMode::SCREEN, false},
        {kit::BlendMode::SUBTRACT, false}, {kit::BlendMode::ADD, true},       {kit::BlendMode::NORMAL, true},
    };
    constexpr int W = 120, H = 90;
    for (const auto& c : CASES)
        for (const Path path : {Path::Bitmap, Path::Tiles, Path::Quads, Path::Triangles})
        {
            std::vector<std::uint32_t> frames[2];
            int draws[2] = {0, 0};
            for (const bool withPicture : {false, true})
            {
                KitHarness h(W, H, 0x305070);
                h.root()->addChild(filled(0xC08040, 1, 10, 10, 60, 60));
                if (withPicture)
                {
                    auto image = std::make_shared<BitmapData>(100, 70, true, 0);
                    for (std::uint32_t& p : image->editPixels())
                        p = 0x00FF8040;
                    auto picture = pictureBy(path, image, false);
                    picture->set_x(5);
                    picture->set_y(7);
                    picture->set_blendMode(c.blend);
                    if (c.offsets)
                        picture->get_transform().set_colorTransform(kit::ColorTransform(1, 1, 1, 1, 128, 0, 0, 64));
                    h.root()->addChild(picture);
                }
                h.frame();
                frames[withPicture ? 1 : 0] = h.pixels();
                draws[withPicture ? 1 : 0] = h.stage().lastDrawCalls();
            }
            const std::string label = "blend " + std::to_string(static_cast<int>(c.blend)) + ", path " +
                                      std::to_string(static_cast<int>(path)) + (c.offsets ? ", offsets" : "");
            if (c.offsets)
            {
                EXPECT_GT(draws[1], draws[0]) << label;
                EXPECT_FALSE(frames[0] == frames[1]) << label << ": the offsets light every pixel";
            }
            else
            {
                EXPECT_EQ(draws[1], draws[0]) << label;
                EXPECT_TRUE(frames[0] == frames[1]) << label;
            }
        }
}

TEST(Renderer, PicturesShareADrawWhileTheSamplesTheyAddCostLessThanADrawApart)
{
    // Every pixel of a draw samples all its textures: a new picture joins while the draw's pixels, plus its own
    // times the textures already in, stay under 128 x 128.
    struct Square
    {
        int picture;
        double size;
    };
    const struct
    {
        const char* label;
        std::vector<Square> squares;
        int draws;
    } CASES[] = {
        {"two small pictures", {{0, 60}, {1, 60}}, 1},
        {"two pictures of 100 x 100", {{0, 100}, {1, 100}}, 2},
        {"a small picture after a larger one", {{0, 130}, {1, 4}}, 2},
        {"six of 40 x 40 share, the seventh starts a draw",
         {{0, 40}, {1, 40}, {2, 40}, {3, 40}, {4, 40}, {5, 40}, {6, 40}},
         2},
        {"a picture already in the draw joins at any size", {{0, 4}, {1, 4}, {0, 200}}, 1},
    };
    for (const bool asQuads : {false, true})
        for (const auto& c : CASES)
        {
            KitHarness h(320, 300, 0x000000);
            const auto sheets = pictureSheets();
            for (std::size_t i = 0; i < c.squares.size(); ++i)
                h.root()->addChild(pictureSquare(sheets[static_cast<std::size_t>(c.squares[i].picture)],
                                                 static_cast<double>(i * 10), static_cast<double>(i * 10),
                                                 c.squares[i].size, asQuads));
            h.frame();
            EXPECT_EQ(h.stage().lastDrawCalls(), c.draws) << c.label << (asQuads ? " (quads)" : " (tiles)");
            const Square& last = c.squares.back();
            const int at = static_cast<int>(static_cast<double>(c.squares.size() - 1) * 10 + last.size / 2);
            EXPECT_EQ(h.pixel(at, at), Argb{PICTURE_COLOURS[last.picture]}) << c.label;
        }
}

TEST(Renderer, AnOpaquePictureOverTheWholeFrameTakesThePlaceOfWhatLiesBeneathAndOfTheClear)
{
    const struct
    {
        const char* label;
        double x, y, alpha;
        int draws; // the picture unblended, what lies beneath and above it
    } CASES[] = {
        {"over the whole frame", -10, -12, 1, 2},
        {"leaving a column uncovered", 5, -12, 1, 3},
        {"half transparent", -10, -12, 0.5, 3},
    };
    constexpr int W = 280, H = 240;
    for (const auto& c : CASES)
        for (const Path path : {Path::Bitmap, Path::Tiles, Path::Quads})
        {
            std::vector<std::uint32_t> frames[2];
            int draws = 0;
            for (const Path drawnBy : {path, Path::Triangles})
            {
                KitHarness h(W, H, 0x305070);
                h.root()->addChild(filled(0xC00000, 1, 0, 0, 30, H)); // beneath
                auto picture = pictureBy(drawnBy, opaquePicture(), false);
                picture->set_x(c.x);
                picture->set_y(c.y);
                picture->set_alpha(c.alpha);
                h.root()->addChild(picture);
                h.root()->addChild(filled(0x00C000, 0.5, 100, 100, 40, 40)); // above
                h.frame();
                frames[drawnBy == path ? 0 : 1] = h.pixels();
                if (drawnBy == path)
                    draws = h.stage().lastDrawCalls();
            }
            const std::string label = std::string(c.label) + ", path " + std::to_string(static_cast<int>(path));
            EXPECT_TRUE(frames[0] == frames[1]) << label;
            EXPECT_EQ(draws, c.draws) << label;
        }
}


// A quad in the renderer's vertex form over (x, y, w, h), the whole picture, at alpha.
std::vector<float> quadOver(float x, float y, float w, float h, float alpha)
{
    const float fx = x, fy = y, fw = x + w, fh = y + h;
    return {fx, fy, 0, 0, alpha, alpha, alpha, alpha, fw, fy, 1, 0, alpha, alpha, alpha, alpha,
            fx, fh, 0, 1, alpha, alpha, alpha, alpha, fw, fh, 1, 1, alpha, alpha, alpha, alpha};
}

// What an engine camera hands over while a sub-state lies over a resting screen: beneath the mark a picture
// over most of the frame and a multiplied shade, after it a veil and blended quads, in one Graphics; an object
// drawn before that canvas and an overlay drawn after it. The places of the quads are kept in sprites that are
// never drawn, so a step can move them.
struct RestingScene
{
    static constexpr int W = 280, H = 240;
    std::shared_ptr<BitmapData> ground = opaquePicture();
    std::shared_ptr<BitmapData> shade = std::make_shared<BitmapData>(16, 16, true, 0xA0FF8040);
    std::shared_ptr<Sprite> under = filled(0xC00000, 1, 0, 0, 5, H);
    std::shared_ptr<Sprite> canvas = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> shadeAt = std::make_shared<Sprite>(); // where the shade goes, in its x and y
    std::shared_ptr<Sprite> quadsAt = std::make_shared<Sprite>(); // where the blended quads go
    std::shared_ptr<kit::Bitmap> overlay;
    int quadBlend = 0;

    RestingScene(kit::BlendMode overlayBlend, double overlayAlpha, int quadFlags) : quadBlend(quadFlags)
    {
        for (int i = 0; i < 16; ++i)
            shade->setPixel32(i, i, 0x40204080);
        auto top = std::make_shared<BitmapData>(60, 40, true, 0xC04080C0);
        top->fillRect(Rectangle{10, 10, 20, 20}, 0x80FFFF00);
        overlay = std::make_shared<kit::Bitmap>(top);
        overlay->set_blendMode(overlayBlend);
        overlay->set_alpha(overlayAlpha);
        overlay->set_x(150);
        overlay->set_y(90);
        shadeAt->set_x(20);
        shadeAt->set_y(30);
        quadsAt->set_x(60);
        quadsAt->set_y(120);
    }

    void attach(const std::shared_ptr<Sprite>& root)
    {
        root->addChild(under);
        root->addChild(canvas);
        root->addChild(overlay);
    }

    // The camera's commands, issued afresh as every frame.
    void issue(bool mark)
    {
        kit::Graphics& g = canvas->get_graphics();
        g.clear();
        g.drawQuads(ground, quadOver(10, 0, W - 10, H, 1));
        g.drawQuads(shade, quadOver(at(shadeAt->get_x()), at(shadeAt->get_y()), 120, 90, 0.75f), false,
                    Tilesheet::TILE_BLEND_MULTIPLY);
        if (mark)
            g.markRestingEnd();
        g.beginFill(0xFFFFFF, 0.4);
        g.drawRect(-1, -1, 1000, 1000);
        g.endFill();
        g.drawQuads(shade, quadOver(at(quadsAt->get_x()), at(quadsAt->get_y()), 90, 70, 0.6f), true, quadBlend);
    }

    static float at(double v) { return static_cast<float>(v); }
};

TEST(Renderer, WhatLiesBeneathARestingMarkIsKeptAndLooksAsIfDrawnEveryFrame)
{
    using Step = std::function<void(RestingScene&, KitHarness&)>;
    const struct
    {
        const char* label;
        Step step;
        bool keptAtOnce; // the change lies outside the kept picture, which stays
    } STEPS[] = {
        {"as built", [](RestingScene&, KitHarness&) {}, false},
        {"the ground's pixels changed in place",
         [](RestingScene& s, KitHarness&) { s.ground->fillRect(Rectangle{100, 100, 60, 50}, 0xFF10F010); }, false},
        {"a shade beneath moved", [](RestingScene& s, KitHarness&) { s.shadeAt->set_x(24); }, false},
        {"the object drawn before the canvas changed colour",
         [](RestingScene& s, KitHarness&)
         {
             s.under->get_graphics().clear();
             s.under->get_graphics().beginFill(0x00C0C0);
             s.under->get_graphics().drawRect(0, 0, 5, RestingScene::H);
         },
         false},
        {"the stage colour changed", [](RestingScene&, KitHarness& h) { h.stage().set_color(0x708030); }, false},
        {"the canvas moved", [](RestingScene& s, KitHarness&) { s.canvas->set_y(3); }, false},
        {"the quads after the mark moved", [](RestingScene& s, KitHarness&) { s.quadsAt->set_x(70); }, false},
        {"the overlay moved", [](RestingScene& s, KitHarness&) { s.overlay->set_x(152); }, true},
    };
    const struct
    {
        const char* label;
        kit::BlendMode blend;
        double alpha;
        int quadFlags;
    } CASES[] = {
        {"normal", kit::BlendMode::NORMAL, 1, Tilesheet::TILE_BLEND_NORMAL},
        {"normal at half alpha, added quads", kit::BlendMode::NORMAL, 0.5, Tilesheet::TILE_BLEND_ADD},
        {"added", kit::BlendMode::ADD, 0.7, Tilesheet::TILE_BLEND_SCREEN},
        {"multiplied", kit::BlendMode::MULTIPLY, 0.6, Tilesheet::TILE_BLEND_MULTIPLY},
        {"screened", kit::BlendMode::SCREEN, 0.5, Tilesheet::TILE_BLEND_NORMAL},
        {"subtracted", kit::BlendMode::SUBTRACT, 0.8, Tilesheet::TILE_BLEND_SUBTRACT},
    };
    for (const auto& c : CASES)
    {
        // Each step drawn as it is, the steps one after another on one scene.
        std::vector<std::vector<std::uint32_t>> expected;
        std::vector<int> directDraws;
        {
            KitHarness h(RestingScene::W, RestingScene::H, 0x305070);
            RestingScene scene(c.blend, c.alpha, c.quadFlags);
            scene.attach(h.root());
            for (const auto& step : STEPS)
            {
                step.step(scene, h);
                scene.issue(false);
                h.frame();
                expected.push_back(h.pixels());
                directDraws.push_back(h.stage().lastDrawCalls());
            }
        }
        KitHarness h(RestingScene::W, RestingScene::H, 0x305070);
        RestingScene scene(c.blend, c.alpha, c.quadFlags);
        scene.attach(h.root());
        for (std::size_t i = 0; i < std::size(STEPS); ++i)
        {
            STEPS[i].step(scene, h);
            // A change shows at once; a changed picture is made again once it has been seen twice, then kept.
            constexpr int FRAMES = 4;
            for (int frame = 0; frame < FRAMES; ++frame)
            {
                scene.issue(true);
                h.frame();
                const std::string label = std::string(c.label) + ", " + STEPS[i].label + ", frame " +
                                          std::to_string(frame);
                EXPECT_TRUE(h.pixels() == expected[i]) << label;
                if (frame == FRAMES - 1 || STEPS[i].keptAtOnce)
                {
                    EXPECT_LT(h.stage().lastDrawCalls(), directDraws[i]) << label << ": drawn from the kept picture";
                }
            }
        }
    }
}

// What comes to rest past the kept picture's cut (an overlay that slid in, beneath a fade that goes on) is taken
// into a second picture, and the frames after draw only what still changes; when it moves again the first
// picture still serves, so no frame after the first two draws everything. Every frame looks as drawn whole.
TEST(Renderer, WhatComesToRestPastTheKeptPictureIsTakenIntoASecondOne)
{
    constexpr int FRAMES = 28;
    constexpr double STEP_MS = 16;
    const struct
    {
        const char* label;
        std::function<double(int)> slideX; // the overlay's place in a frame
        int fewestFrom, fewestTo;           // these frames draw only the fade over a picture
    } CASES[] = {
        {"an overlay that slides in and stops", [](int f) { return std::min(f, 8) * 10.0; }, 10, FRAMES},
        {"an overlay that stops, then slides again",
         [](int f) { return (f < 8 ? f : f < 16 ? 8 : f - 8) * 10.0; }, 10, 16},
        {"an overlay that moves every other frame", [](int f) { return (f / 2 % 2) * 10.0; }, FRAMES, FRAMES},
    };
    for (const auto& c : CASES)
    {
        const auto ground = opaquePicture();
        const auto shade = std::make_shared<BitmapData>(16, 16, true, 0xA0FF8040);
        const auto overlay = std::make_shared<BitmapData>(40, 30, true, 0xC0408040);
        const auto canvas = std::make_shared<Sprite>();
        const auto issue = [&](int f, bool mark)
        {
            kit::Graphics& g = canvas->get_graphics();
            g.clear();
            g.drawQuads(ground, quadOver(0, 0, RestingScene::W, RestingScene::H, 1));
            g.drawQuads(shade, quadOver(30, 20, 120, 90, 0.75f), false, Tilesheet::TILE_BLEND_MULTIPLY);
            if (mark)
                g.markRestingEnd();
            const float x = static_cast<float>(c.slideX(f));
            g.drawQuads(overlay, quadOver(20 + x, 40, 40, 30, 0.9f));
            g.beginFill(0x000000, f / static_cast<double>(FRAMES));
            g.drawRect(0, 0, RestingScene::W, RestingScene::H);
            g.endFill();
        };
        std::vector<std::vector<std::uint32_t>> expected;
        std::vector<int> wholeDraws;
        {
            KitHarness h(RestingScene::W, RestingScene::H, 0x305070);
            h.root()->addChild(canvas);
            for (int f = 0; f < FRAMES; ++f)
            {
                issue(f, false);
                h.frame();
                expected.push_back(h.pixels());
                wholeDraws.push_back(h.stage().lastDrawCalls());
            }
            h.root()->removeChild(canvas);
        }
        KitHarness h(RestingScene::W, RestingScene::H, 0x305070);
        h.root()->addChild(canvas);
        for (int f = 0; f < FRAMES; ++f)
        {
            h.advance(STEP_MS);
            issue(f, true);
            h.frame();
            const std::string label = std::string(c.label) + ", frame " + std::to_string(f);
            EXPECT_TRUE(h.pixels() == expected[static_cast<std::size_t>(f)]) << label;
            if (f >= 2)
            {
                EXPECT_LT(h.stage().lastDrawCalls(), wholeDraws[static_cast<std::size_t>(f)]) << label;
            }
            if (f >= c.fewestFrom && f < c.fewestTo)
            {
                EXPECT_EQ(h.stage().lastDrawCalls(), 2) << label << ": the picture and the fade";
            }
        }
    }
}

TEST(Renderer, AKeptPictureBeneathTheMarkFollowsTheWindowSize)
{
    KitHarness h(RestingScene::W, RestingScene::H, 0x305070);
    RestingScene scene(kit::BlendMode::NORMAL, 0.5, Tilesheet::TILE_BLEND_NORMAL);
    scene.attach(h.root());
    // Half a second apart, so that what rests past the mark is taken into the second picture each time.
    const auto frame = [&](bool mark)
    {
        h.advance(500);
        scene.issue(mark);
        h.frame();
        return h.pixels();
    };
    constexpr int FRAMES = 6;
    for (int i = 0; i < FRAMES; ++i)
        (void)frame(true);
    const int kept = h.stage().lastDrawCalls();
    h.pushResize(200, 150);
    std::vector<std::vector<std::uint32_t>> marked;
    for (int i = 0; i < FRAMES; ++i)
        marked.push_back(frame(true));
    ASSERT_EQ(h.stage().get_stageWidth(), 200);
    EXPECT_EQ(h.stage().lastDrawCalls(), kept) << "kept again at the new size";
    const auto direct = frame(false);
    for (std::size_t i = 0; i < marked.size(); ++i)
        EXPECT_TRUE(marked[i] == direct) << "frame " << i << " after the resize";
}

} // namespace

namespace
{
// A 16 x 16 PNG of straight colours at every kind of alpha, faint ones included: premultiplied, as the texture
// holds them, most of these colours could not be read back.
struct EncodedPicture
{
    std::vector<std::uint32_t> argb;
    std::vector<std::uint8_t> png;
};

EncodedPicture encodedPicture()
{
    EncodedPicture picture;
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        const std::uint32_t a = (i * 37) % 256, r = (i * 11 + 7) % 256, g = (255 - i), b = (i * 53) % 256;
        picture.argb.push_back(a << 24 | r << 16 | g << 8 | b);
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                 static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)});
    }
    picture.png = kit::test::encodePng(16, 16, 4, rgba);
    return picture;
}
} // namespace

TEST(Renderer, ADecodedPictureLetsGoOfItsPixelsOnceUploadedAndEveryReadGetsThemBackExactly)
{
    const EncodedPicture picture = encodedPicture();
    const struct
    {
        const char* label;
        std::function<std::vector<std::uint32_t>(const BitmapData&)> read;
    } READS[] = {
        {"getPixel32",
         [](const BitmapData& b)
         {
             std::vector<std::uint32_t> out;
             for (int y = 0; y < 16; ++y)
                 for (int x = 0; x < 16; ++x)
                     out.push_back(b.getPixel32(x, y));
             return out;
         }},
        {"pixels", pixelsOf},
        {"getPixels",
         [](const BitmapData& b)
         {
             const std::vector<std::uint8_t> bytes = b.getPixels(b.get_rect());
             std::vector<std::uint32_t> out;
             for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
                 out.push_back(std::uint32_t{bytes[i]} << 24 | std::uint32_t{bytes[i + 1]} << 16 |
                               std::uint32_t{bytes[i + 2]} << 8 | bytes[i + 3]);
             return out;
         }},
        {"clone", [](const BitmapData& b) { return pixelsOf(*b.clone()); }},
        {"copyPixels from it",
         [](const BitmapData& b)
         {
             BitmapData copy(16, 16, true, 0);
             copy.copyPixels(b, b.get_rect(), {0, 0});
             return pixelsOf(copy);
         }},
        {"draw of it, against the same draw of the picture never let go of",
         [](const BitmapData& b)
         {
             BitmapData drawn(16, 16, true, 0xFF204060);
             drawn.draw(b, nullptr, nullptr, kit::BlendMode::NORMAL, nullptr, true);
             return pixelsOf(drawn);
         }},
    };
    for (const auto& c : READS)
    {
        const auto never = BitmapData::fromBytes(picture.png, "pattern.png");
        const std::vector<std::uint32_t> expected = c.read(*never);
        ASSERT_EQ(pixelsOf(*never), picture.argb) << c.label;

        KitHarness h(16, 16, 0x000000);
        const auto data = BitmapData::fromBytes(picture.png, "pattern.png");
        h.root()->addChild(std::make_shared<kit::Bitmap>(data));
        const std::int64_t heldBefore = BitmapData::heldPixelBytes();
        h.frame();
        const std::vector<std::uint32_t> shown = h.pixels();
        ASSERT_TRUE(data->pixelsReleased()) << c.label;
        EXPECT_EQ(BitmapData::heldPixelBytes(), heldBefore - 16 * 16 * 4) << c.label;
        const std::uint64_t version = data->version();

        EXPECT_EQ(c.read(*data), expected) << c.label;
        EXPECT_EQ(pixelsOf(*data), picture.argb) << c.label;
        EXPECT_FALSE(data->pixelsReleased()) << c.label;
        EXPECT_EQ(data->version(), version) << c.label << ": the texture still holds these pixels";
        EXPECT_FALSE(data->hasPendingUpload()) << c.label;
        h.frame();
        EXPECT_FALSE(data->pixelsReleased()) << c.label << ": pixels read once are kept";
        EXPECT_EQ(h.pixels(), shown) << c.label;
    }
}

TEST(Renderer, PicturesWrittenReadBeforeTheirUploadOrMadeInMemoryKeepTheirPixels)
{
    const EncodedPicture picture = encodedPicture();
    const struct
    {
        const char* label;
        std::function<std::shared_ptr<BitmapData>()> make;
        std::uint32_t pixel00;
    } CASES[] = {
        {"made in memory", [] { return std::make_shared<BitmapData>(16, 16, true, 0xFF112233); }, 0xFF112233},
        {"written before its upload",
         [&]
         {
             auto b = BitmapData::fromBytes(picture.png, "pattern.png");
             b->setPixel32(0, 0, 0xFFABCDEF);
             return b;
         },
         0xFFABCDEF},
        {"read before its upload",
         [&]
         {
             auto b = BitmapData::fromBytes(picture.png, "pattern.png");
             (void)b->getPixel32(5, 5);
             return b;
         },
         picture.argb[0]},
    };
    for (const auto& c : CASES)
    {
        KitHarness h(16, 16, 0x000000);
        const auto data = c.make();
        h.root()->addChild(std::make_shared<kit::Bitmap>(data));
        h.frame();
        EXPECT_FALSE(data->pixelsReleased()) << c.label;
        EXPECT_EQ(data->getPixel32(0, 0), c.pixel00) << c.label;
    }
    KitHarness h(16, 16, 0x000000);
    // Written after its pixels were let go of: the write lands on the decoded pixels and they stay.
    const auto written = BitmapData::fromBytes(picture.png, "pattern.png");
    h.root()->addChild(std::make_shared<kit::Bitmap>(written));
    h.frame();
    ASSERT_TRUE(written->pixelsReleased());
    written->setPixel32(1, 0, 0xFF010203);
    h.frame();
    EXPECT_FALSE(written->pixelsReleased());
    std::vector<std::uint32_t> expected = picture.argb;
    expected[1] = 0xFF010203;
    EXPECT_EQ(pixelsOf(*written), expected);
}

// A bitmap that outlives its window's GL context is drawn in the next one from its own pixels, decoded
// again when they were let go of, never through a texture name of the context that is gone.
TEST(Renderer, PicturesOutlivingTheirContextAreUploadedAgainInTheNext)
{
    const EncodedPicture picture = encodedPicture();
    const auto released = BitmapData::fromBytes(picture.png, "pattern.png");
    const auto kept = std::make_shared<BitmapData>(16, 16, true, 0);
    kept->setPixels(kept->get_rect(), [&] {
        std::vector<std::uint8_t> bytes;
        for (const std::uint32_t p : picture.argb)
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(p >> 24), static_cast<std::uint8_t>(p >> 16),
                                       static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
        return bytes;
    }());
    {
        KitHarness first(32, 16, 0x000000);
        first.root()->addChild(std::make_shared<kit::Bitmap>(released));
        auto right = std::make_shared<kit::Bitmap>(kept);
        right->set_x(16);
        first.root()->addChild(right);
        first.frame();
        ASSERT_TRUE(released->pixelsReleased());
        first.root()->removeChildren();
    }
    std::vector<std::uint32_t> expected;
    {
        KitHarness reference(16, 16, 0x000000);
        reference.root()->addChild(std::make_shared<kit::Bitmap>(BitmapData::fromBytes(picture.png, "pattern.png")));
        reference.frame();
        expected = reference.pixels();
        reference.root()->removeChildren();
    }
    KitHarness second(48, 16, 0x000000);
    // A picture of the new context first, so an old texture name would name it.
    auto other = std::make_shared<kit::Bitmap>(std::make_shared<BitmapData>(16, 16, true, 0xFFFF0000));
    other->set_x(32);
    second.root()->addChild(other);
    second.frame();
    second.root()->addChild(std::make_shared<kit::Bitmap>(released));
    auto right = std::make_shared<kit::Bitmap>(kept);
    right->set_x(16);
    second.root()->addChild(right);
    second.frame();
    int wrongReleased = 0, wrongKept = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const std::uint32_t want = expected[static_cast<std::size_t>(y) * 16 + static_cast<std::size_t>(x)];
            wrongReleased += second.pixel(x, y).value != want;
            wrongKept += second.pixel(16 + x, y).value != want;
        }
    EXPECT_EQ(wrongReleased, 0);
    EXPECT_EQ(wrongKept, 0);
    EXPECT_EQ(second.pixel(40, 8), Argb{0xFFFF0000});
    EXPECT_TRUE(released->pixelsReleased()) << "let go of again once uploaded";
}

// A vector drawing that outlives its window's GL context is rasterised again in the next one: never drawn
// through, nor given back as, a texture name of the context that is gone, which may name a live picture there.
TEST(Renderer, VectorRastersOutlivingTheirContextAreMadeAgainInTheNext)
{
    const auto disc = []
    {
        auto s = std::make_shared<Sprite>();
        s->get_graphics().beginFill(0x00FF00, 1);
        s->get_graphics().drawCircle(8, 8, 6);
        s->get_graphics().endFill();
        return s;
    };
    auto dropped = disc(); // only destroyed in the next context
    auto drawn = disc();   // drawn again there
    {
        KitHarness first(16, 16, 0x000000);
        for (const auto& shape : {dropped, drawn})
        {
            first.root()->addChild(shape);
            first.frame();
            first.root()->removeChildren();
        }
    }
    std::vector<std::uint32_t> expected;
    {
        KitHarness reference(16, 16, 0x000000);
        reference.root()->addChild(disc());
        reference.frame();
        expected = reference.pixels();
        reference.root()->removeChildren();
    }
    ASSERT_EQ(expected[8 * 16 + 8], 0xFF00FF00u);
    KitHarness second(32, 16, 0x000000);
    // A picture of the new context first, so the first old raster's name names it.
    auto red = std::make_shared<kit::Bitmap>(std::make_shared<BitmapData>(16, 16, true, 0xFFFF0000));
    red->set_x(16);
    second.root()->addChild(red);
    second.frame();
    second.root()->addChild(drawn);
    second.frame();
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            wrong += second.pixel(x, y).value != expected[static_cast<std::size_t>(y * 16 + x)];
    EXPECT_EQ(wrong, 0);
    // Destroyed now, the drawing never drawn here gives back no name of this context.
    dropped.reset();
    second.frame();
    EXPECT_EQ(second.pixel(24, 8), Argb{0xFFFF0000});
}

// A picture no frame has shown for ten seconds of the kit's clock gives back its texture when its pixels can
// be had again, and is uploaded again, to the same pixels, exactly when drawn again; however many frames are
// drawn in less time, it keeps it. One shown all along keeps its texture, and so does one shown only through
// the kept picture beneath a resting mark.
TEST(Renderer, PicturesNotShownForAWhileGiveBackTheirTexturesAndAreUploadedAgainWhenDrawn)
{
    constexpr int MANY_FRAMES = 700;   // more than ten seconds' worth at 60 a second, drawn in 0.7 s
    constexpr double FAST_MS = 1;      // between those frames
    constexpr double IDLE_MS = 10000;  // unseen this long, a picture gives its texture back
    constexpr double SLOW_MS = 100;    // between the frames after them
    const EncodedPicture picture = encodedPicture();
    const struct
    {
        const char* label;
        std::function<std::shared_ptr<BitmapData>()> make;
        bool givenBack;
    } CASES[] = {
        {"decoded from a file", [&] { return BitmapData::fromBytes(picture.png, "pattern.png"); }, true},
        {"made in memory",
         [&]
         {
             auto b = std::make_shared<BitmapData>(16, 16, true, 0);
             for (int i = 0; i < 256; ++i)
                 b->setPixel32(i % 16, i / 16, picture.argb[static_cast<std::size_t>(i)]);
             return b;
         },
         true},
        {"of one colour", [] { return std::make_shared<BitmapData>(16, 16, true, 0xFF336699); }, false},
        {"locked",
         [&]
         {
             auto b = BitmapData::fromBytes(picture.png, "pattern.png");
             b->lock();
             return b;
         },
         false},
    };
    for (const auto& c : CASES)
    {
        // Every frame is drawn, what lies beneath the canvas's resting mark from the kept picture.
        KitHarness h(RestingScene::W, RestingScene::H, 0x305070);
        RestingScene scene(kit::BlendMode::NORMAL, 1, 0);
        scene.attach(h.root());
        const auto idle = c.make();
        const auto always = BitmapData::fromBytes(picture.png, "pattern.png");
        auto shownAlways = std::make_shared<kit::Bitmap>(always);
        shownAlways->set_x(200);
        auto shownThenHidden = std::make_shared<kit::Bitmap>(idle);
        shownThenHidden->set_x(230);
        h.root()->addChild(shownAlways);
        h.root()->addChild(shownThenHidden);
        scene.issue(true);
        h.frame();
        const std::vector<std::uint32_t> expected = h.pixels();
        ASSERT_TRUE(idle->hasTexture()) << c.label;
        shownThenHidden->set_visible(false);
        // Once kept, the picture stays in use: nothing beneath it is given back and made again.
        int kept = 0, redrawn = 0, frames = 0;
        const double hidden = h.now();
        const auto frame = [&](double stepMs)
        {
            h.advance(stepMs);
            scene.issue(true);
            h.frame();
            if (frames == 10)
                kept = h.stage().lastDrawCalls();
            redrawn += frames > 10 && h.stage().lastDrawCalls() != kept;
            ++frames;
        };
        for (int i = 0; i < MANY_FRAMES; ++i)
            frame(FAST_MS);
        EXPECT_TRUE(idle->hasTexture()) << c.label << ": unseen for less than ten seconds";
        while (h.now() < hidden + IDLE_MS - SLOW_MS)
            frame(SLOW_MS);
        EXPECT_TRUE(idle->hasTexture()) << c.label << ": unseen for " << h.now() - hidden << " ms";
        // The check runs once a second, so within a second of the ten.
        while (h.now() < hidden + IDLE_MS + 1000 + SLOW_MS)
            frame(SLOW_MS);
        EXPECT_EQ(redrawn, 0) << c.label;
        EXPECT_EQ(idle->hasTexture(), !c.givenBack) << c.label;
        EXPECT_TRUE(always->hasTexture()) << c.label;
        EXPECT_TRUE(scene.ground->hasTexture()) << c.label << ": shown through the kept picture";
        shownThenHidden->set_visible(true);
        scene.issue(true);
        h.frame();
        EXPECT_TRUE(idle->hasTexture()) << c.label;
        EXPECT_EQ(h.pixels(), expected) << c.label;
    }
}

// A picture asked to be made ahead goes up a band of rows a frame, never more texels a frame than the share,
// before any frame draws it; the frame that first shows it uploads nothing, and shows what a picture uploaded
// whole would. Drawn before it is done, or written to while it goes up, it still shows its pixels as they are.
// Frames that make its storage present first (software GL) upload nothing and are not counted.
TEST(Renderer, APictureMadeAheadGoesUpInBandsBeforeTheFrameThatShowsIt)
{
    constexpr int W = 1024; // three frames' share, rows whole
    constexpr int H = static_cast<int>(3 * BitmapData::AHEAD_TEXELS_PER_FRAME / W);
    constexpr int STORAGE_FRAMES_AT_MOST =
        static_cast<int>(std::size_t{W} * H * 4 / BitmapData::AHEAD_STORAGE_BYTES_PER_FRAME) + 1;
    const auto pattern = [](int x, int y) -> std::uint32_t
    {
        const std::uint32_t a = static_cast<std::uint32_t>((x * 7 + y * 3) % 256);
        return a << 24 | static_cast<std::uint32_t>(x % 256) << 16 | static_cast<std::uint32_t>(y % 256) << 8 | 0x40;
    };
    const auto makePicture = [&]
    {
        auto b = std::make_shared<BitmapData>(W, H, true, 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                b->setPixel32(x, y, pattern(x, y));
        return b;
    };
    const struct
    {
        const char* label;
        int framesBeforeShown; // frames drawn after the ask, before the picture joins the display list
        bool writtenMidway;    // a pixel written after the first band: it goes up again from the top
        bool readyWhenShown;
    } CASES[] = {
        {"ready before it shows", 3, false, true},
        {"shown before it is done", 1, false, false},
        {"written while it goes up", 3, true, false},
        {"written, then given time", 4, true, true},
    };
    // What the picture uploaded whole when drawn shows.
    std::vector<std::uint32_t> whole;
    {
        KitHarness h(W, H, 0x203040);
        h.root()->addChild(std::make_shared<kit::Bitmap>(makePicture()));
        h.frame();
        EXPECT_EQ(h.stage().lastUploadedTexels(), W * H);
        whole = h.pixels();
    }
    for (const auto& c : CASES)
    {
        KitHarness h(W, H, 0x203040);
        const auto picture = makePicture();
        std::vector<std::uint32_t> expected = whole;
        picture->prepareTexture();
        std::int64_t ahead = 0;
        int storageFrames = 0;
        for (int i = 0; i < c.framesBeforeShown; ++i)
        {
            h.frame();
            while (ahead == 0 && h.stage().lastUploadedTexels() == 0 && storageFrames < STORAGE_FRAMES_AT_MOST)
            {
                ++storageFrames;
                h.frame();
            }
            EXPECT_LE(h.stage().lastUploadedTexels(), BitmapData::AHEAD_TEXELS_PER_FRAME) << c.label;
            ahead += h.stage().lastUploadedTexels();
            if (i == 0 && c.writtenMidway)
                picture->setPixel32(5, H - 10, 0xFFFF0000);
        }
        const bool ready = picture->textureReady();
        EXPECT_EQ(ready, c.readyWhenShown) << c.label;
        h.root()->addChild(std::make_shared<kit::Bitmap>(picture));
        h.frame();
        EXPECT_EQ(h.stage().lastUploadedTexels() == 0, ready) << c.label;
        if (c.writtenMidway)
            expected[static_cast<std::size_t>((H - 10) * W + 5)] = 0xFFFF0000;
        EXPECT_EQ(h.pixels(), expected) << c.label;
        EXPECT_GT(ahead, 0) << c.label;
        EXPECT_LT(storageFrames, STORAGE_FRAMES_AT_MOST) << c.label;
    }
}

// A locked bitmap puts off its upload, but never shows a texture that is part one version, part another: locked
// while its changed pixels go up in bands, it shows its pixels as they are, whole; locked with its old texture
// whole, it keeps that.
TEST(Renderer, ALockedBitmapShowsOneWholeVersion)
{
    constexpr int W = 1024; // three frames' share, rows whole
    constexpr int H = static_cast<int>(3 * BitmapData::AHEAD_TEXELS_PER_FRAME / W);
    constexpr std::uint32_t OLD = 0xFFFF0000, NEW = 0xFF00FF00;
    const struct
    {
        const char* label;
        bool bandsFirst; // a band of the new pixels goes up before the lock
        std::uint32_t shown;
    } CASES[] = {
        {"locked while going up in bands", true, NEW},
        {"changed while locked", false, OLD},
    };
    for (const auto& c : CASES)
    {
        KitHarness h(W, H, 0x000000);
        auto picture = std::make_shared<BitmapData>(W, H, true, 0);
        picture->setPixel32(0, 0, 0); // no longer of one colour, which would go up as one texel
        picture->fillRect(picture->get_rect(), OLD);
        auto shown = std::make_shared<kit::Bitmap>(picture);
        h.root()->addChild(shown);
        h.frame();
        ASSERT_TRUE(picture->textureReady()) << c.label;
        // Out of sight, so no frame uploads it whole.
        shown->set_visible(false);
        picture->fillRect(picture->get_rect(), NEW);
        if (c.bandsFirst)
        {
            picture->prepareTexture();
            h.frame();
            ASSERT_GT(h.stage().lastUploadedTexels(), 0) << c.label;
            ASSERT_FALSE(picture->textureReady()) << c.label << ": it went up whole";
        }
        picture->lock();
        shown->set_visible(true);
        h.frame();
        const std::vector<std::uint32_t> got = h.pixels();
        const auto matching = std::count(got.begin(), got.end(), c.shown);
        EXPECT_EQ(matching, static_cast<std::ptrdiff_t>(got.size()))
            << c.label << ": " << std::count(got.begin(), got.end(), OLD) << " pixels old, "
            << std::count(got.begin(), got.end(), NEW) << " new";
        picture->unlock();
        h.frame();
        EXPECT_EQ(h.pixel(W - 1, H - 1), Argb{NEW}) << c.label << ": unlocked";
    }
}

// Software GL zero-fills a new texture's storage in the call that makes it, and each 4 KiB page the process never
// held faults there: a full-screen picture's 2,025 pages had cost the frame that began its bands 25-60 ms. Made
// ahead, its storage's pages are made present a share a frame before, so no frame faults in half of them.
TEST(Renderer, AFullScreenPictureMadeAheadFaultsInItsStorageOverSeveralFrames)
{
    if (!kit::StorageReserve::WORKS)
        GTEST_SKIP() << "the storage is made ahead only on glibc's own allocator";
    constexpr int W = 1920, H = 1080;
    constexpr long STORAGE_PAGES = static_cast<long>(W) * H * 4 / 4096;
    const auto faults = []
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt + usage.ru_majflt;
    };
    KitHarness h(64, 64, 0x203040);
    auto picture = std::make_shared<BitmapData>(W, H, true, 0);
    // Written, so it is no one-colour bitmap of one texel; its pixels are in memory before the frames count.
    for (int y = 0; y < H; y += 7)
        picture->setPixel32(y % W, y, 0xFF000000u | static_cast<std::uint32_t>(y));
    picture->prepareTexture();
    long worst = 0;
    int frames = 0;
    while (!picture->textureReady() && frames < 60)
    {
        const long before = faults();
        h.frame();
        worst = std::max(worst, faults() - before);
        ++frames;
    }
    ASSERT_TRUE(picture->textureReady()) << "after " << frames << " frames";
    EXPECT_LT(worst, STORAGE_PAGES / 2) << "faults in one of " << frames << " frames";
    h.root()->addChild(std::make_shared<kit::Bitmap>(picture));
    h.frame();
    EXPECT_EQ(h.stage().lastUploadedTexels(), 0);
    EXPECT_EQ(h.pixel(0, 0), Argb{0xFF000000});
    EXPECT_EQ(h.pixel(7, 7), Argb{0xFF000007});
}
