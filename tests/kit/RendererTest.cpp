#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/GL.h"
#include "kit/OpenGLView.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/Tilesheet.h"

#include "bench/AllocationCounter.h"
#include "support/KitHarness.h"
#include "support/TestSheets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using kit::BitmapData;
using kit::Rectangle;
using kit::Sprite;
using kit::Tilesheet;
using kit::test::Argb;
using kit::test::KitHarness;
using kit::test::quadrantSheet;
using kit::test::RECT_2X2_ALPHA;

constexpr double PI = 3.141592653589793;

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
    EXPECT_EQ(h.stage().lastDrawCalls(), 3) << "fill, tiles, fill";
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

TEST(Renderer, TheDisplayListDrawsIntoTheFramebufferAViewCapturedDuringTheFrame)
{
    KitHarness h(8, 8, 0x000000);
    using kit::GL;
    const kit::GLFramebuffer framebuffer = GL::createFramebuffer();
    const kit::GLTexture texture = GL::createTexture();
    GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    GL::bindTexture(GL::TEXTURE_2D, texture);
    GL::texImage2D(GL::TEXTURE_2D, 0, GL::RGBA, 8, 8, 0, GL::RGBA, GL::UNSIGNED_BYTE, nullptr);
    GL::framebufferTexture2D(GL::FRAMEBUFFER, GL::COLOR_ATTACHMENT0, GL::TEXTURE_2D, texture, 0);
    ASSERT_EQ(GL::checkFramebufferStatus(GL::FRAMEBUFFER), GL::FRAMEBUFFER_COMPLETE);
    GL::bindFramebuffer(GL::FRAMEBUFFER, kit::GLFramebuffer{});
    // As a post-processing pass does: bind and clear its framebuffer while the game draws.
    h.stage().addEventListener(kit::Event::ENTER_FRAME, kit::EventDispatcher::Listener(
                                                            [&](kit::Event&)
                                                            {
                                                                GL::bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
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
#ifdef __SANITIZE_ADDRESS__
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
} // namespace
