/*
 * Tests helpers that draw shapes into a sprite's bitmap, mask it, keep sprites within the screen,
 * space objects out, and fade or flicker them. The base fixture sets a known game size and makes a
 * transparent sprite for each test; drawing tests then read single pixels just inside and just
 * outside the expected shape. The fade tests put a tween manager of their own in the global slot,
 * so that time passes by explicit update calls, and restore the old one afterwards.
 */
#include "gx/util/GxSpriteUtil.h"

#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/GxSprite.h"
#include "gx/math/GxPoint.h"
#include "gx/system/frontEnds/SignalFrontEnd.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/util/GxTimer.h"
#include "gx/util/GxTimerManager.h"

#include "kit/BitmapData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;

class GxSpriteUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GxG::initStatics();
        // The screen limits behind the wrapping and bounding tests: 1920 and 1080 are where a
        // wrapped sprite lands, and 1820 is 1920 less a width of 100.
        GxG::width = 1920;
        GxG::height = 1080;
        sprite = canvas(40, 20);
    }

    /// A sprite on a transparent graphic of its own.
    static std::shared_ptr<GxSprite> canvas(std::int32_t width, std::int32_t height)
    {
        auto s = std::make_shared<GxSprite>();
        // The last argument asks for an unshared bitmap. Without it, sprites of equal size and
        // colour get the same one, and drawings would show up in each other's checks.
        s->makeGraphic(width, height, 0, true);
        return s;
    }

    // Asks for the bitmap on each call, because alphaMask() may give the sprite a new one.
    [[nodiscard]] std::uint32_t at(int x, int y) const { return sprite->get_pixels()->getPixel32(x, y); }

    std::shared_ptr<GxSprite> sprite;
};
} // namespace

TEST_F(GxSpriteUtilTest, DefaultCircleFillsTheFrameCentre)
{
    sprite->x = 7; // any whole position: the centre is in the bitmap's own coordinates
    // On 40 x 20 the centre is (20, 10) and the radius half the shorter side, 10. The probes at
    // (11, 10) and (20, 1) lie 9 px from the centre, and (8, 10) lies 12.
    GxSpriteUtil::drawCircle(*sprite);
    EXPECT_EQ(at(20, 10), WHITE) << "radius 10 around (20, 10)";
    EXPECT_EQ(at(11, 10), WHITE);
    EXPECT_EQ(at(20, 1), WHITE);
    EXPECT_EQ(at(0, 0), 0u) << "outside";
    EXPECT_EQ(at(8, 10), 0u) << "2 px beyond the left edge";
    EXPECT_EQ(at(20, 10), WHITE);

    auto other = canvas(40, 20);
    // An x of -1 stands for the middle, 40 / 2 = 20, while y is taken as given. With radius 10,
    // (20, 13) is 8 px from the centre and inside, and (20, 17) is 12 px away and outside.
    GxSpriteUtil::drawCircle(*other, -1, 5, 0.5, 0xFFFF0000u);
    EXPECT_EQ(other->get_pixels()->getPixel32(20, 5), 0xFFFF0000u) << "centre (20, 5), radius replaced by 10";
    EXPECT_EQ(other->get_pixels()->getPixel32(20, 13), 0xFFFF0000u);
    EXPECT_EQ(other->get_pixels()->getPixel32(20, 17), 0u);
}

TEST_F(GxSpriteUtilTest, LineIsWhiteOnePixelBetweenItsEnds)
{
    // The y of 5.5 is the middle of pixel row 5, so a line of thickness 1 covers exactly that row.
    // With a whole y it would straddle two rows. The probes at 1 and 33 stay 3 px off the ends,
    // leaving room for line caps.
    GxSpriteUtil::drawLine(*sprite, 4, 5.5, 30, 5.5);
    EXPECT_EQ(at(5, 5), WHITE);
    EXPECT_EQ(at(29, 5), WHITE);
    EXPECT_EQ(at(17, 4), 0u) << "one pixel thick";
    EXPECT_EQ(at(17, 6), 0u);
    EXPECT_EQ(at(1, 5), 0u) << "before the start";
    EXPECT_EQ(at(33, 5), 0u) << "after the end";
    EXPECT_TRUE(sprite->dirty);
}

TEST_F(GxSpriteUtilTest, ShapesFillWhiteWithoutOutlineByDefault)
{
    GxSpriteUtil::drawRect(*sprite, 5, 5, 10, 5);
    // The rectangle spans x 5 to 15 and y 5 to 10, so (5, 5) and (14, 9) are its first and last
    // pixels.
    EXPECT_EQ(at(5, 5), WHITE);
    EXPECT_EQ(at(14, 9), WHITE);
    EXPECT_EQ(at(15, 7), 0u) << "the right edge is exclusive";
    EXPECT_EQ(at(4, 7), 0u);

    auto tri = canvas(20, 20);
    // A height of 16 from y = 2 puts the base at y = 18: row 16 is inside and row 19 below.
    GxSpriteUtil::drawTriangle(*tri, 2, 2, 16);
    EXPECT_EQ(tri->get_pixels()->getPixel32(10, 16), WHITE) << "inside, near the base";
    EXPECT_EQ(tri->get_pixels()->getPixel32(3, 4), 0u) << "beside the apex";
    EXPECT_EQ(tri->get_pixels()->getPixel32(10, 19), 0u) << "below the base";

    auto curve = canvas(20, 20);
    GxSpriteUtil::drawCurve(*curve, 0, 0, 20, 0, 20, 20, 0x80FF0000u);
    // At x = 17.5 the curve (40t - 20t^2, 20t^2) is at y = 8.36 and the chord at 17.5: (17, 12) lies between.
    EXPECT_EQ(curve->get_pixels()->getPixel32(17, 12), 0x80FF0000u) << "the fill between curve and chord";
    // This point lies on the control point's side of the curve, and (3, 17) lies beyond the chord
    // y = x.
    EXPECT_EQ(curve->get_pixels()->getPixel32(17, 4), 0u) << "outside the curve";
    EXPECT_EQ(curve->get_pixels()->getPixel32(3, 17), 0u);
}

TEST_F(GxSpriteUtilTest, FillColourZeroStartsNoFill)
{
    GxSpriteUtil::drawRect(*sprite, 0, 0, 40, 20, 0u);
    EXPECT_EQ(at(20, 10), 0u);
    // Painted opaque green first, because on a transparent canvas a fill of alpha 0 could not be
    // told from no fill.
    sprite->get_pixels()->fillRect(sprite->get_pixels()->get_rect(), 0xFF00FF00u);
    GxSpriteUtil::drawRect(*sprite, 0, 0, 40, 20, 0x00FFFFFFu);
    EXPECT_EQ(at(20, 10), 0xFF00FF00u) << "a fill of alpha 0 changes nothing";
}

TEST_F(GxSpriteUtilTest, StylesComeBackWithTheirDefaults)
{
    LineStyle thick;
    thick.thickness = 2;
    // Missing fields are written back into the caller's struct, except the colour, which stays
    // empty until drawLine() below fills it.
    GxSpriteUtil::setLineStyle(&thick);
    EXPECT_FALSE(thick.color.has_value()) << "setLineStyle strokes black without writing it";
    EXPECT_EQ(thick.pixelHinting, false);
    EXPECT_EQ(thick.miterLimit, 3.0);

    DrawStyle draw;
    // A field that is already set is kept: the thickness stays 2 and does not fall back to 1.
    GxSpriteUtil::drawLine(*sprite, 0, 10, 40, 10, &thick, &draw);
    EXPECT_EQ(thick.color, WHITE) << "drawLine fills in white";
    EXPECT_EQ(thick.thickness, 2.0);
    EXPECT_EQ(draw.smoothing, false);

    LineStyle colourOnly;
    colourOnly.color = 0xFF112233u;
    GxSpriteUtil::drawRect(*sprite, 1, 1, 4, 4, GxColor::WHITE, &colourOnly);
    EXPECT_EQ(colourOnly.thickness, 1.0);
    EXPECT_EQ(colourOnly.pixelHinting, false);
    EXPECT_EQ(colourOnly.miterLimit, 3.0);

    // Carries colour and thickness only; the miter limit stays empty until a drawing call or
    // setLineStyle() fills it in.
    const LineStyle fresh = GxSpriteUtil::getDefaultLineStyle();
    EXPECT_EQ(fresh.color, WHITE);
    EXPECT_EQ(fresh.thickness, 1.0);
    EXPECT_FALSE(fresh.miterLimit.has_value());
}

TEST_F(GxSpriteUtilTest, PolygonDrawsItsPathAndLeavesTheListAsItWas)
{
    // Pooled points: the test owns them and gives them back with put() at the end, as
    // drawPolygon() leaves them alone.
    std::vector<GxPoint*> square = {GxPoint::get(2, 2), GxPoint::get(12, 2), GxPoint::get(12, 12), GxPoint::get(2, 12)};
    // Copies the pointers, so the comparison below shows that the list's entries and their order
    // are untouched.
    const std::vector<GxPoint*> before = square;
    GxSpriteUtil::drawPolygon(*sprite, square);
    EXPECT_EQ(at(7, 7), WHITE) << "closed by the fill";
    EXPECT_EQ(at(13, 7), 0u);
    EXPECT_EQ(square, before);

    std::vector<GxPoint*> one = {square[0]};
    // Cleared before each call, so that the flag tells what that one call did.
    sprite->dirty = false;
    GxSpriteUtil::drawPolygon(*sprite, one);
    EXPECT_TRUE(sprite->dirty) << "one vertex still renders";
    sprite->dirty = false;
    // The same sprite comes back even when there is nothing to draw, so calls can still be
    // chained.
    EXPECT_EQ(&GxSpriteUtil::drawPolygon(*sprite, {}), sprite.get());
    EXPECT_FALSE(sprite->dirty) << "no vertex: nothing to do";
    for (GxPoint* p : square)
        p->put();
}

TEST_F(GxSpriteUtilTest, DrawingLandsInTheSharedGraphic)
{
    auto a = std::make_shared<GxSprite>();
    auto b = std::make_shared<GxSprite>();
    a->makeGraphic(8, 8, 0xFF000000u);
    b->makeGraphic(8, 8, 0xFF000000u);
    // The rest means nothing unless both sprites hold the same bitmap, hence ASSERT.
    ASSERT_EQ(a->get_pixels(), b->get_pixels());
    GxSpriteUtil::drawRect(*a, 0, 0, 4, 4);
    EXPECT_EQ(b->get_pixels()->getPixel32(1, 1), WHITE);
}

TEST_F(GxSpriteUtilTest, FillReplacesEveryPixel)
{
    sprite->dirty = false;
    // The colour is stored with its alpha of 0x40 as given and is not blended with what was there.
    GxSpriteUtil::fill(*sprite, 0x40102030u);
    EXPECT_EQ(at(0, 0), 0x40102030u);
    EXPECT_EQ(at(39, 19), 0x40102030u);
    EXPECT_TRUE(sprite->dirty) << "the frame pixels are another bitmap";
    // Makes the frame pixels and the sprite's bitmap one object, the case in which no repaint is
    // due.
    sprite->framePixels = sprite->get_pixels();
    sprite->dirty = false;
    GxSpriteUtil::fill(*sprite, 0u);
    EXPECT_FALSE(sprite->dirty) << "drawing straight into the frame pixels needs no repaint";
}

TEST_F(GxSpriteUtilTest, AlphaMaskTakesTheMaskAlphaIntoACopy)
{
    auto source = std::make_shared<kit::BitmapData>(4, 4, true, 0xFFFF0000u);
    auto mask = std::make_shared<kit::BitmapData>(4, 4, true, 0x00000000u);
    // The single pixel of the mask that is not fully transparent, at half alpha.
    mask->setPixel32(1, 2, 0x80FFFFFFu);
    ASSERT_EQ(GxSpriteUtil::alphaMask(*sprite, source, mask), sprite.get());
    // Alpha comes from the mask and colour from the source: 0xFFFF0000 under 0x80 gives
    // 0x80FF0000. Elsewhere alpha is 0 but the red stays stored.
    EXPECT_EQ(at(1, 2), 0x80FF0000u);
    EXPECT_EQ(at(0, 0), 0x00FF0000u);
    EXPECT_EQ(source->getPixel32(0, 0), 0xFFFF0000u) << "the source is never changed";

    const auto shown = sprite->get_pixels();
    // An id that gives no bitmap returns null in place of the sprite and leaves the current bitmap
    // in use.
    EXPECT_EQ(GxSpriteUtil::alphaMask(*sprite, source, "no/such/asset.png"), nullptr);
    EXPECT_EQ(sprite->get_pixels(), shown);
}

TEST_F(GxSpriteUtilTest, ScreenWrapLooksAtTheCentreOnTheLeftAndTheCornerOnTheRight)
{
    // For a sprite 32 wide, the left test looks at x + 16: -16 gives 0 and wraps, -15 gives 1 and
    // stays. The right test looks at x itself, so 1920 wraps and 1919.5 does not. Wrapping left
    // lands on 1920, the very value that wraps right, so one call must not apply both.
    const struct
    {
        const char* label;
        double x;
        bool left;
        double expected;
    } CASES[] = {
        {"half off the left", -16, true, 1920}, {"less than half", -15, true, -15},
        {"at the right edge", 1920, true, 0},   {"just inside", 1919.5, true, 1919.5},
        {"left off", -100, false, -100},        {"left off, right on", 1925, false, 0},
    };
    auto s = canvas(32, 32);
    for (const auto& c : CASES)
    {
        s->x = c.x;
        s->y = 100;
        GxSpriteUtil::screenWrap(*s, c.left);
        EXPECT_DOUBLE_EQ(s->x, c.expected) << c.label;
        EXPECT_DOUBLE_EQ(s->y, 100) << c.label;
    }
    s->x = -20;
    s->y = -20;
    GxSpriteUtil::screenWrap(*s);
    EXPECT_DOUBLE_EQ(s->x, 1920);
    EXPECT_DOUBLE_EQ(s->y, 1080) << "both directions in one call";
}

TEST_F(GxSpriteUtilTest, BoundKeepsTheFrameInsideWithTheMaximumWinning)
{
    auto s = canvas(100, 50);
    // The right edge would be at 2000, so x becomes 1920 - 100 = 1820; y is raised to 0.
    s->x = 1900;
    s->y = -10;
    GxSpriteUtil::bound(*s);
    EXPECT_DOUBLE_EQ(s->x, 1820);
    EXPECT_DOUBLE_EQ(s->y, 0);
    s->x = 10;
    // The range 0 to 50 is narrower than the sprite. The maximum gives 50 - 100 = -50 and
    // overrides the minimum of 0.
    GxSpriteUtil::bound(*s, 0, 50);
    EXPECT_DOUBLE_EQ(s->x, -50);
    s->x = 5000;
    GxSpriteUtil::bound(*s, 0, -5);
    EXPECT_DOUBLE_EQ(s->x, 1820) << "a maximum of 0 or less is the game's width";
}

TEST_F(GxSpriteUtilTest, SpaceSetsObjectsOutAtEqualSteps)
{
    std::vector<std::shared_ptr<GxObject>> objects = {std::make_shared<GxObject>(), std::make_shared<GxObject>(),
                                                      std::make_shared<GxObject>()};
    GxSpriteUtil::space(objects, 10, 20, 5);
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(objects[i]->x, 10 + 5.0 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(objects[i]->y, 20);
    }
    // With a vertical step of 7 the third object stands at 2 * 7 = 14.
    GxSpriteUtil::space(objects, 0, 0, 0, 7);
    EXPECT_DOUBLE_EQ(objects[2]->y, 14);
    // An empty list must simply be accepted.
    GxSpriteUtil::space({}, 1, 2, 3, 4);
}

namespace
{
// Fades run on the global tween manager, so each test gets a fresh one, and no tween left by
// another test is updated along with its own.
class GxSpriteUtilFadeTest : public GxSpriteUtilTest
{
protected:
    void SetUp() override
    {
        GxSpriteUtilTest::SetUp();
        // Saved after the base set-up, so TearDown() puts back the manager that was in place once
        // the statics were initialised.
        _savedTweens = GxTween::globalManager;
        tweens = std::make_shared<GxTweenManager>();
        GxTween::globalManager = tweens;
    }
    void TearDown() override { GxTween::globalManager = _savedTweens; }

    std::shared_ptr<GxTweenManager> tweens;

private:
    std::shared_ptr<GxTweenManager> _savedTweens;
};
} // namespace

TEST_F(GxSpriteUtilFadeTest, FadesRunFromTheCurrentAlpha)
{
    sprite->set_alpha(0.4);
    GxSpriteUtil::fadeIn(sprite, 1);
    tweens->update(0.5);
    EXPECT_NEAR(sprite->alpha, 0.7, 1e-9) << "0.4 + 0.6 * 0.5";

    auto other = canvas(4, 4);
    other->set_alpha(0.4);
    int completed = 0;
    // The flag makes the fade start from 0 and not from the current 0.4.
    GxSpriteUtil::fadeIn(other, 1, true, [&](GxTween&) { ++completed; });
    EXPECT_EQ(other->alpha, 0) << "reset at once";
    tweens->update(1);
    EXPECT_EQ(other->alpha, 1);
    EXPECT_EQ(completed, 1);

    other->set_alpha(0);
    GxSpriteUtil::fadeOut(other, 0.5, [&](GxTween&) { ++completed; });
    tweens->update(0.5);
    EXPECT_EQ(other->alpha, 0);
    EXPECT_EQ(completed, 2) << "a fade from 0 to 0 still completes";

    // Calls the tween's step function directly with a value past the end of the range.
    GxSpriteUtil::alphaTween(*other, 1.5);
    EXPECT_EQ(other->alpha, 1) << "the setter clamps";
}

TEST_F(GxSpriteUtilFadeTest, FadeOfADestroyedOrFreedSpriteWritesNothing)
{
    auto fading = canvas(4, 4);
    GxSpriteUtil::fadeOut(fading, 1);
    tweens->update(0.25);
    EXPECT_NEAR(fading->alpha, 0.75, 1e-9);
    fading->destroy();
    // Half the fade has now run, and a live sprite would be at 0.5; 0.75 shows that destroying it
    // stopped the writes.
    tweens->update(0.25);
    EXPECT_NEAR(fading->alpha, 0.75, 1e-9);

    // The fade does not keep its sprite: once the game lets go, it is freed at once, and the fade runs to
    // its end writing nothing (a sanitizer build would catch a write into the freed sprite).
    auto freed = canvas(4, 4);
    // Watches the sprite without keeping it alive, so expired() tells whether anything else still
    // owns it.
    const std::weak_ptr<GxSprite> watched = freed;
    int completed = 0;
    GxSpriteUtil::fadeOut(freed, 1, [&](GxTween&) { ++completed; });
    freed.reset();
    EXPECT_TRUE(watched.expired()) << "the fade holds its sprite";
    tweens->update(0.5);
    // Two halves reach the duration of 1, so the completion callback is due although the sprite is
    // gone.
    tweens->update(0.5);
    EXPECT_EQ(completed, 1) << "the fade still ends";
    EXPECT_TRUE(tweens->tweens().empty());
}

TEST_F(GxSpriteUtilTest, FlickerForwardsWithItsDefaults)
{
    // The flicker runs on the global timer manager. A fresh one is used and the saved one put back
    // last; a failed EXPECT does not end the test, so that line is still reached.
    auto saved = GxTimer::globalManager;
    auto timers = std::make_shared<GxTimerManager>();
    GxTimer::globalManager = timers;
    auto object = std::make_shared<GxObject>();
    GxFlicker* f = GxSpriteUtil::flicker(*object);
    EXPECT_DOUBLE_EQ(f->duration, 1);
    EXPECT_DOUBLE_EQ(f->interval, 0.04);
    EXPECT_TRUE(f->endVisibility);
    EXPECT_TRUE(GxSpriteUtil::isFlickering(*object));
    EXPECT_EQ(&GxSpriteUtil::stopFlickering(*object), object.get());
    EXPECT_FALSE(GxSpriteUtil::isFlickering(*object));
    GxTimer::globalManager = saved;
}
