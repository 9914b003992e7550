/*
 * Checks the camera from placement and scrolling to effects and the batches it draws. Tests set
 * camera state, step it with update or updateFollow, then read back the scroll, the effect fields
 * or the display objects under flashSprite. Draw tests queue pictures and walk the resulting
 * linked list of batches, whose order is the drawing order. Expected numbers assume a 1920x1080
 * game at scale 1, which the fixture sets, unless a test changes the scale. Several tests also
 * change engine statics such as the default zoom, frame rate or batch storage, which cameras
 * share.
 */
#include "gx/GxCamera.h"

#include "ObjectsFixture.h"

#include "gx/GxSprite.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/graphics/tile/GxDrawTilesItem.h"
#include "gx/graphics/tile/GxDrawTrianglesItem.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include "kit/Graphics.h"
#include "kit/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Tests use the inherited camera where its construction does not matter, and build their own cam
// where the first state or the scale at construction is what they check.
class GxCameraTest : public ObjectsFixture
{
protected:
    void SetUp() override
    {
        ObjectsFixture::SetUp();
        // At scale 1 the view's positions equal game pixels; with another scale, expected centres
        // such as 960 and 540 would not hold.
        GxG::scaleMode->scale->set(1, 1);
    }

    // Relies on the clipping object being the first child of flashSprite; a child put in front of
    // it would break the tests that read the clip.
    static kit::DisplayObject& scrollRectOf(GxCamera& cam) { return *cam.flashSprite->getChildAt(0); }

    /// The batches of the camera's frame, in draw order.
    static std::vector<GxDrawBaseItem*> batches(const GxCamera& cam)
    {
        // The pointers are borrowed from the camera's list, not owned. They serve to compare
        // identity even after the stack is cleared, because released batches are kept for reuse.
        std::vector<GxDrawBaseItem*> out;
        for (GxDrawBaseItem* item = cam.get_headOfDrawStack(); item != nullptr; item = item->next)
            out.push_back(item);
        return out;
    }
};
} // namespace

// ---------------------------------------------------------------- structure

TEST_F(GxCameraTest, ANewCameraCoversTheGame)
{
    GxCamera cam;
    EXPECT_EQ(cam.width, 1920);
    EXPECT_EQ(cam.height, 1080);
    EXPECT_EQ(cam.zoom, 1);
    EXPECT_EQ(cam.initialZoom, 1);
    EXPECT_EQ(cam.scaleX, 1);
    EXPECT_EQ(cam.scroll->x, 0);
    EXPECT_EQ(cam.color, 0xFFFFFFFFu);
    EXPECT_EQ(cam.alpha, 1);
    // flashSprite sits at the middle of the view, 1920 / 2 = 960, and the clip is moved back by
    // the same amount, so the top left corner still lands at 0 while the view can turn about its
    // centre.
    EXPECT_EQ(cam.flashSprite->get_x(), 960);
    EXPECT_EQ(cam.flashSprite->get_y(), 540);
    kit::DisplayObject& clip = scrollRectOf(cam);
    EXPECT_EQ(clip.get_x(), -960);
    EXPECT_EQ(clip.get_y(), -540);
    ASSERT_TRUE(clip.get_scrollRect());
    EXPECT_EQ(clip.get_scrollRect()->width, 1920);
    EXPECT_EQ(clip.get_scrollRect()->height, 1080);
    EXPECT_EQ(cam.canvas->get_x(), 0);
    EXPECT_EQ(cam.canvas->get_scaleX(), 1);
}

TEST_F(GxCameraTest, TheScaleModeScalesPlacementAndClip)
{
    // The scale acts on the position and on half the size: x is 100 * 0.5 + 1920 * 0.5 / 2 = 530,
    // and y is 50 * 0.5 + 1080 * 0.5 / 2 = 295.
    GxG::scaleMode->scale->set(0.5, 0.5);
    GxCamera cam(100, 50);
    EXPECT_EQ(cam.flashSprite->get_x(), 530);
    EXPECT_EQ(cam.flashSprite->get_y(), 295);
    EXPECT_EQ(scrollRectOf(cam).get_scrollRect()->width, 960);
    EXPECT_EQ(scrollRectOf(cam).get_scrollRect()->height, 540);
}

TEST_F(GxCameraTest, ZoomMagnifiesAboutTheCentre)
{
    GxCamera cam;
    cam.set_zoom(2);
    // The canvas is moved by half the view times (1 - zoom), 960 * (1 - 2) = -960, so the middle
    // stays put: point 960 is drawn at 960 * 2 - 960 = 960.
    EXPECT_EQ(cam.canvas->get_x(), -960);
    EXPECT_EQ(cam.canvas->get_y(), -540);
    EXPECT_EQ(cam.canvas->get_scaleX(), 2);
    EXPECT_EQ(scrollRectOf(cam).get_scrollRect()->width, 1920) << "the clip stays";
    GxCamera::defaultZoom = 3;
    // A zoom of 0 stands for the default zoom, read from the static at the time of the call.
    EXPECT_EQ(cam.set_zoom(0), 3);
}

TEST_F(GxCameraTest, SizeChangesAreSignalledOnlyWhenReal)
{
    GxCamera cam;
    int resized = 0;
    GxG::cameras->cameraResized.add([&](GxCamera*) { ++resized; });
    // Zero, a negative width and the width already held send no signal.
    cam.set_width(0);
    cam.set_width(-5);
    cam.set_width(1920);
    EXPECT_EQ(resized, 0);
    cam.set_width(800);
    EXPECT_EQ(resized, 1);
    cam.setSize(700, 600);
    // Width and height are each signalled, so one setSize that changes both adds two: 1 + 2 = 3.
    EXPECT_EQ(resized, 3);
}

TEST_F(GxCameraTest, FiltersReachTheViewAtUpdateWhileEnabled)
{
    GxCamera cam;
    const auto filter = std::make_shared<kit::BitmapFilter>();
    cam.setFilters(GxCamera::FilterList{filter});
    EXPECT_TRUE(cam.flashSprite->get_filters().empty()) << "applied at the next update, not at once";
    cam.update(0.1);
    ASSERT_EQ(cam.flashSprite->get_filters().size(), 1u);
    EXPECT_EQ(cam.flashSprite->get_filters().front(), filter);
    // Switching the filters off empties the view's list at the next update but keeps the camera's
    // own, so switching them on again needs no second setFilters.
    cam.filtersEnabled = false;
    cam.update(0.1);
    EXPECT_TRUE(cam.flashSprite->get_filters().empty());
    cam.filtersEnabled = true;
    cam.update(0.1);
    EXPECT_EQ(cam.flashSprite->get_filters().size(), 1u);
    cam.setFilters(std::nullopt);
    cam.update(0.1);
    EXPECT_TRUE(cam.flashSprite->get_filters().empty());
}

TEST_F(GxCameraTest, AlphaIsHeldButTheCanvasGetsTheValue)
{
    GxCamera cam;
    cam.set_alpha(1.5);
    EXPECT_EQ(cam.alpha, 1);
    EXPECT_EQ(cam.canvas->get_alpha(), 1.5);
    cam.set_alpha(-1);
    EXPECT_EQ(cam.alpha, 0);
}

TEST_F(GxCameraTest, ColourTintsOnlyRedGreenAndBlue)
{
    GxCamera cam;
    // Red is 0xFF, green 0x80, which is 128, and blue 0. The top byte, 0x80, does not reach the
    // transform, whose alpha multiplier stays 1.
    cam.set_color(0x80FF8000);
    const kit::ColorTransform t = cam.canvas->get_transform().get_colorTransform();
    EXPECT_DOUBLE_EQ(t.redMultiplier, 1);
    EXPECT_DOUBLE_EQ(t.greenMultiplier, 128.0 / 255);
    EXPECT_DOUBLE_EQ(t.blueMultiplier, 0);
    EXPECT_DOUBLE_EQ(t.alphaMultiplier, 1);
}

TEST_F(GxCameraTest, ScrollBoundsWidenWithZoom)
{
    GxCamera cam(0, 0, 500, 500);
    const struct
    {
        // At zoom 2 a camera 500 wide shows 250, which leaves (500 - 250) / 2 = 125 unseen on each
        // side. The limits widen by that much: from 0 to -125, and from 1000 - 500 = 500 to 625.
        double zoom, scroll, expected;
    } CASES[] = {{1, -10, 0}, {1, 600, 500}, {2, -200, -125}, {2, 700, 625}, {2, 300, 300}};
    for (const auto& c : CASES)
    {
        cam.set_zoom(c.zoom);
        cam.setScrollBounds(0, 1000, std::nullopt, std::nullopt);
        cam.scroll->set_x(c.scroll);
        cam.updateScroll();
        EXPECT_DOUBLE_EQ(cam.scroll->x, c.expected) << "zoom " << c.zoom << " scroll " << c.scroll;
    }
    cam.set_zoom(1);
    // Bounds 300 wide cannot hold a view of 500: the lower limit is 0 and the upper one 300 - 500
    // = -200. The upper is applied last, so a start of -500 is raised to 0 and then lowered to
    // -200.
    cam.setScrollBounds(0, 300, std::nullopt, std::nullopt);
    for (const double start : {-500.0, 0.0, 900.0})
    {
        cam.scroll->set_x(start);
        cam.updateScroll();
        EXPECT_EQ(cam.scroll->x, -200) << "the upper bound wins from " << start;
    }
    cam.setScrollBounds(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    cam.scroll->set_x(-5000);
    cam.updateScroll();
    EXPECT_EQ(cam.scroll->x, -5000);
}

TEST_F(GxCameraTest, ScrollBoundsRectCanSetTheWorld)
{
    GxCamera cam;
    cam.setScrollBoundsRect(0, 0, 1000, 800, true);
    EXPECT_EQ(GxG::worldBounds->width, 1000);
    EXPECT_EQ(GxG::worldBounds->height, 800);
    EXPECT_EQ(cam.maxScrollX, 1000);
    EXPECT_EQ(cam.maxScrollY, 800);
}

TEST_F(GxCameraTest, CopyFromWithoutTargetCopiesOnlyTheBounds)
{
    GxCamera source, copy;
    source.setScrollBounds(1, 2, 3, 4);
    // Gives the copy a target and a dead zone, to show what copying from a camera without a target
    // does to them: the target is dropped, while the dead zone stays the very same rectangle.
    copy.follow(std::make_shared<GxObject>(0, 0, 10, 10));
    GxRect* zone = copy.deadzone;
    copy.copyFrom(source);
    EXPECT_EQ(copy.minScrollX, 1);
    EXPECT_EQ(copy.maxScrollY, 4);
    EXPECT_FALSE(copy.get_target());
    EXPECT_EQ(copy.deadzone, zone);
}

TEST_F(GxCameraTest, VisibleShowsAndHidesTheView)
{
    GxCamera cam;
    cam.set_visible(false);
    EXPECT_FALSE(cam.flashSprite->get_visible());
    cam.set_visible(true);
    EXPECT_TRUE(cam.flashSprite->get_visible());
}

TEST_F(GxCameraTest, ADestroyedCameraIsNotWrittenTo)
{
    GxCamera cam;
    cam.destroy();
    EXPECT_FALSE(cam.exists);
    // The canvas is gone after destroy, so these calls run without a view to write to; reaching
    // the end without a crash is the main check, and a second destroy is part of it.
    cam.set_alpha(0.5);
    cam.set_color(0xFF0000);
    cam.set_angle(10);
    cam.update(0.1);
    cam.onResize();
    cam.destroy();
    EXPECT_EQ(cam.canvas, nullptr);
}

// ---------------------------------------------------------------- following

TEST_F(GxCameraTest, EachStyleHasItsDeadZone)
{
    const struct
    {
        GxCameraFollowStyle style;
        // Zones for a 1920x1080 view and a target of 100x200. LOCKON has the target's size,
        // centred, then raised by a quarter of its height: (1080 - 200) / 2 - 50 = 390. PLATFORMER
        // is 1920 / 8 by 1080 / 3, also raised by a quarter of its height: 360 - 90 = 270. The two
        // TOPDOWN zones are centred squares of a quarter and an eighth of the longer side, 480 and
        // 240.
        double x, y, w, h;
    } CASES[] = {{GxCameraFollowStyle::LOCKON, 910, 390, 100, 200},
                 {GxCameraFollowStyle::PLATFORMER, 840, 270, 240, 360},
                 {GxCameraFollowStyle::TOPDOWN, 720, 300, 480, 480},
                 {GxCameraFollowStyle::TOPDOWN_TIGHT, 840, 420, 240, 240},
                 {GxCameraFollowStyle::SCREEN_BY_SCREEN, 0, 0, 1920, 1080}};
    auto target = std::make_shared<GxSprite>();
    target->set_width(100);
    target->set_height(200);
    for (const auto& c : CASES)
    {
        camera->follow(target, c.style);
        ASSERT_NE(camera->deadzone, nullptr) << toIndex(GxAxes::X);
        EXPECT_DOUBLE_EQ(camera->deadzone->x, c.x);
        EXPECT_DOUBLE_EQ(camera->deadzone->y, c.y);
        EXPECT_DOUBLE_EQ(camera->deadzone->width, c.w);
        EXPECT_DOUBLE_EQ(camera->deadzone->height, c.h);
    }
    camera->follow(target, GxCameraFollowStyle::NO_DEAD_ZONE);
    EXPECT_EQ(camera->deadzone, nullptr);
}

TEST_F(GxCameraTest, FollowLerpIsHeldInItsRange)
{
    auto target = std::make_shared<GxObject>();
    const struct
    {
        std::optional<double> lerp;
        // A missing value means 1, which goes straight to the target; values outside 0 to 1 are
        // held at the nearer end.
        double stored;
    } CASES[] = {{std::nullopt, 1}, {5, 1}, {-1, 0}, {0.25, 0.25}};
    for (const auto& c : CASES)
    {
        camera->follow(target, std::nullopt, c.lerp);
        EXPECT_EQ(camera->followLerp, c.stored);
    }
}

TEST_F(GxCameraTest, EasingCoversAShareOfTheDistancePerStep)
{
    auto target = std::make_shared<GxObject>(1000 + 910 + 100, 390, 100, 200); // wants scroll x 100
    camera->follow(target, GxCameraFollowStyle::LOCKON, 0.5);
    // The target now ends at 1010 + 100 = 1110 and the zone at 910 + 100 = 1010, so the scroll
    // wanted is 100. Each step covers half of what is left: 50, then 25 more.
    target->set_x(910 + 100);
    camera->updateFollow();
    EXPECT_DOUBLE_EQ(camera->scroll->x, 50);
    camera->updateFollow();
    EXPECT_DOUBLE_EQ(camera->scroll->x, 75);

    // The share per step follows the update rate, counted against 60: 0.5 * 30 / 60 = 0.25, so the
    // first step covers 25 of the 100.
    GxG::updateFramerate = 30;
    GxCamera slow;
    slow.follow(target, GxCameraFollowStyle::LOCKON, 0.5);
    slow.updateFollow();
    EXPECT_DOUBLE_EQ(slow.scroll->x, 25);
}

TEST_F(GxCameraTest, ATargetLargerThanTheZoneAlignsWithItsFarEdge)
{
    auto target = std::make_shared<GxObject>(1000, 0, 100, 10);
    camera->follow(target);
    // Overwrites the zone follow made, so it must come after that call. The zone spans 910 to 1010
    // and the target 1000 to 1100, so a scroll of 90 lines them up.
    camera->deadzone->set(910, 0, 100, 1080);
    camera->updateFollow();
    EXPECT_DOUBLE_EQ(camera->scroll->x, 90);
}

TEST_F(GxCameraTest, ScreenByScreenMovesAWholeScreen)
{
    auto target = std::make_shared<GxObject>(10, 10, 10, 10);
    camera->follow(target, GxCameraFollowStyle::SCREEN_BY_SCREEN);
    camera->updateFollow();
    EXPECT_EQ(camera->scroll->x, 0);
    target->set_x(1920);
    camera->updateFollow();
    EXPECT_EQ(camera->scroll->x, 1920);
    // The target's left edge decides: at 1920 it has left the first screen, and at 1919 it is one
    // pixel before the second, though most of its 10 pixels lie there.
    target->set_x(1919);
    camera->updateFollow();
    EXPECT_EQ(camera->scroll->x, 0);
}

TEST_F(GxCameraTest, LeadPushesTheViewAheadOfAMovingSprite)
{
    auto target = std::make_shared<GxSprite>(960, 540);
    camera->follow(target, GxCameraFollowStyle::NO_DEAD_ZONE);
    camera->follow(target, GxCameraFollowStyle::TOPDOWN);
    // The lead adds twice the movement between two steps: 5 pixels give 10. The target stays
    // inside the 480 wide zone, so nothing else moves the scroll; the first updateFollow only
    // gives a position to measure from.
    camera->followLead->set(2, 0);
    camera->updateFollow();
    const double first = camera->scroll->x;
    target->set_x(target->x + 5);
    camera->updateFollow();
    const double second = camera->scroll->x;
    target->set_x(target->x + 5);
    camera->updateFollow();
    EXPECT_DOUBLE_EQ(camera->scroll->x - second, second - first) << "a steady lead";
    EXPECT_DOUBLE_EQ(second - first, 10) << "twice the movement, inside the zone";

    // A lead needs a sprite as target. The same movement by a plain object leaves the scroll
    // alone, as it too stays inside the zone.
    auto plain = std::make_shared<GxObject>(960, 540);
    GxCamera other;
    other.follow(plain, GxCameraFollowStyle::TOPDOWN);
    other.followLead->set(2, 0);
    other.updateFollow();
    plain->set_x(plain->x + 5);
    other.updateFollow();
    EXPECT_EQ(other.scroll->x, 0) << "no lead for a plain object";
}

TEST_F(GxCameraTest, WithoutADeadZoneTheTargetIsCentred)
{
    auto target = std::make_shared<GxObject>(500, 300, 100, 200);
    camera->follow(target, GxCameraFollowStyle::NO_DEAD_ZONE);
    camera->targetOffset->set(10, 0);
    camera->update(1.0 / 60);
    // The target's middle plus the offset goes to the middle of the view: 500 + 50 + 10 - 960 =
    // -400, and down, 300 + 100 - 540 = -140.
    EXPECT_DOUBLE_EQ(camera->scroll->x, -400);
    EXPECT_DOUBLE_EQ(camera->scroll->y, -140);
    GxPoint::get()->put(); // one free point, so the weak one comes from the pool
    const auto before = GxPoint::get_pool().get_length();
    camera->focusOn(GxPoint::weak(0, 0));
    EXPECT_EQ(GxPoint::get_pool().get_length(), before) << "the weak point went back";
    // focusOn sets the scroll at once, 0 - 960. No update runs in between, since that would follow
    // the target again.
    EXPECT_EQ(camera->scroll->x, -960);
}

// ---------------------------------------------------------------- effects

TEST_F(GxCameraTest, AFlashFadesAndCallsBackOnce)
{
    int calls = 0;
    int firedAt = -1;
    camera->flash(0xFFFFFFFF, 1, [&] { ++calls; });
    EXPECT_EQ(camera->_fxFlashAlpha, 1);
    for (int step = 1; step <= 70; ++step)
    {
        camera->update(1.0 / 60);
        if (calls == 1 && firedAt < 0)
            firedAt = step;
        if (step == 30)
        {
            EXPECT_NEAR(camera->_fxFlashAlpha, 0.5, 1e-9);
        }
    }
    EXPECT_EQ(calls, 1);
    // Sixty steps of 1/60 need not add up to exactly 1 in floating point, so the end may come one
    // step late. The loop goes on to 70 to show that the callback does not come again.
    EXPECT_GE(firedAt, 60);
    EXPECT_LE(firedAt, 61);
}

TEST_F(GxCameraTest, ARunningFlashIsKeptUnlessForced)
{
    int first = 0, second = 0;
    camera->flash(0xFFFF0000, 1, [&] { ++first; });
    camera->update(0.5);
    // Without force this call is dropped whole, callback included. The forced one below replaces
    // the running flash, whose own callback then never comes.
    camera->flash(0xFF00FF00, 1, [&] { ++second; });
    EXPECT_EQ(camera->_fxFlashColor, 0xFFFF0000u);
    camera->flash(0xFF00FF00, 1, [&] { ++second; }, true);
    EXPECT_EQ(camera->_fxFlashAlpha, 1);
    camera->update(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(GxCameraTest, AZeroDurationEndsAtTheNextStep)
{
    int flashes = 0, fades = 0;
    camera->flash(0xFF00FF00, 0, [&] { ++flashes; });
    camera->fade(0xFF000000, 0, false, [&] { ++fades; });
    camera->update(1.0 / 60);
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(fades, 1);
}

TEST_F(GxCameraTest, AFadeOutEndsCoveredAndAFadeInClearsIt)
{
    int calls = 0;
    camera->fade();
    // A fade out starts a millionth above 0 and a fade in as far below 1, not at the ends
    // themselves.
    EXPECT_DOUBLE_EQ(camera->_fxFadeAlpha, 0.000001);
    camera->fade(0xFFFF0000, 1, true); // ignored while running
    EXPECT_FALSE(camera->_fxFadeIn);
    camera->fade(0xFF000000, 1, false, [&] { ++calls; }, true);
    // Four steps of 0.3 pass the duration of 1: the alpha is held at 1 and the callback comes
    // once.
    for (int i = 0; i < 4; ++i)
        camera->update(0.3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(camera->_fxFadeAlpha, 1);
    EXPECT_TRUE(camera->_fxFadeCompleted);

    // Needs no force, because the fade before it has completed. One step of 0.1 out of 0.5 takes
    // off 0.2, so 0.999999 becomes 0.799999.
    camera->fade(0xFF000000, 0.5, true, [&] { ++calls; });
    EXPECT_DOUBLE_EQ(camera->_fxFadeAlpha, 0.999999);
    camera->update(0.1);
    EXPECT_NEAR(camera->_fxFadeAlpha, 0.799999, 1e-12);
    camera->update(0.5);
    EXPECT_EQ(camera->_fxFadeAlpha, 0);
    EXPECT_EQ(calls, 2);
}

TEST_F(GxCameraTest, StopFxDoesNotCompleteAFade)
{
    int calls = 0;
    camera->fade(0xFF000000, 1, false, [&] { ++calls; });
    camera->update(0.5);
    // Sets the alpha to 0 but leaves the fade running, so it takes the full duration from here,
    // 0.5 + 0.5, before the callback comes.
    camera->stopFX();
    EXPECT_EQ(camera->_fxFadeAlpha, 0);
    camera->update(0.5);
    EXPECT_DOUBLE_EQ(camera->_fxFadeAlpha, 0.5) << "it rises again from 0";
    EXPECT_EQ(calls, 0);
    camera->update(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(GxCameraTest, AShakeJittersWithinItsIntensity)
{
    camera->shake();
    bool movedX = false, movedY = false;
    for (int i = 0; i < 20; ++i)
    {
        camera->update(1.0 / 60);
        const double dx = camera->flashSprite->get_x() - 960;
        const double dy = camera->flashSprite->get_y() - 540;
        // The furthest jitter is the intensity times the view's size: 0.05 * 1920 = 96 across and
        // 0.05 * 1080 = 54 down. Movement on each axis is gathered over all steps, as one step
        // alone proves little.
        EXPECT_LE(std::abs(dx), 96);
        EXPECT_LE(std::abs(dy), 54);
        movedX = movedX || dx != 0;
        movedY = movedY || dy != 0;
    }
    EXPECT_TRUE(movedX && movedY);

    int calls = 0;
    // The fourth argument forces this shake over one still running. With only the X axis given,
    // the height must be back at rest, with nothing left of the earlier jitter.
    camera->shake(0.05, 1, [&] { ++calls; }, true, GxAxes::X);
    camera->update(0.1);
    EXPECT_EQ(camera->flashSprite->get_y(), 540) << "horizontal only";
    camera->stopFX();
    EXPECT_EQ(camera->flashSprite->get_x(), 960);
    camera->update(0.1);
    EXPECT_EQ(calls, 0);
}

TEST_F(GxCameraTest, FillCoversTheViewWithAMargin)
{
    GxCamera cam;
    // Tried first, while the canvas is still empty: an alpha of 0 adds no shape at all. The next
    // fill reaches one pixel past every side, hence 1920 + 2 and 1080 + 2.
    cam.fill(0x336699, true, 0);
    EXPECT_TRUE(cam.canvas->get_graphics().isEmpty());
    cam.fill(0x336699);
    const auto bounds = cam.canvas->get_graphics().bounds();
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->x, -1);
    EXPECT_EQ(bounds->y, -1);
    EXPECT_EQ(bounds->width, 1922);
    EXPECT_EQ(bounds->height, 1082);
}

// ---------------------------------------------------------------- draw stack

namespace
{
// Makes a frame over the whole picture cached under the key, which must be cached beforehand. The
// caller keeps the result alive, as the draw calls take a bare pointer.
std::shared_ptr<GxFrame> frameOf(const std::string& key)
{
    const std::shared_ptr<GxGraphic> graphic = GxG::bitmap->get(key);
    return std::make_shared<GxFrame>(graphic, 0, 0, graphic->width, graphic->height);
}
} // namespace

TEST_F(GxCameraTest, OnlyTheNewestBatchIsExtended)
{
    cacheBitmap("a", 4, 4);
    cacheBitmap("b", 4, 4);
    const auto a = frameOf("a"), b = frameOf("b");
    const kit::Matrix m;
    for (int i = 0; i < 10; ++i)
        camera->drawPixels(a.get(), nullptr, m);
    auto stack = batches(*camera);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(static_cast<GxDrawTilesItem*>(stack[0])->get_numTiles(), 10);
    camera->clearDrawStack();

    camera->drawPixels(a.get(), nullptr, m);
    camera->drawPixels(b.get(), nullptr, m);
    // Same picture as the first draw, but b lies between them. Joining it to the first batch would
    // put it beneath b, so a third batch is needed to keep the drawing order.
    camera->drawPixels(a.get(), nullptr, m);
    stack = batches(*camera);
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(stack[0]->graphics, stack[2]->graphics);
    EXPECT_NE(stack[0], stack[2]);
}

TEST_F(GxCameraTest, RenderStateChangesStartNewBatches)
{
    cacheBitmap("a", 4, 4);
    const auto a = frameOf("a");
    const kit::Matrix m;
    const kit::ColorTransform neutral;
    kit::ColorTransform reddish;
    reddish.redMultiplier = 0.5;
    // Five draws give four batches: the first two share one, then the tint, the blend mode and the
    // smoothing flag each start another.
    camera->drawPixels(a.get(), nullptr, m, &neutral);
    camera->drawPixels(a.get(), nullptr, m, nullptr);
    camera->drawPixels(a.get(), nullptr, m, &reddish);
    camera->drawPixels(a.get(), nullptr, m, nullptr, kit::BlendMode::ADD);
    camera->drawPixels(a.get(), nullptr, m, nullptr, std::nullopt, true);
    const auto stack = batches(*camera);
    ASSERT_EQ(stack.size(), 4u) << "a neutral transform counts as none";
    EXPECT_FALSE(stack[0]->colored);
    EXPECT_TRUE(stack[1]->colored);
    EXPECT_EQ(stack[2]->blending, 0x10000);
    EXPECT_TRUE(stack[3]->antialiasing);
}

TEST_F(GxCameraTest, QuadsAndTrianglesInterleaveAsBatches)
{
    cacheBitmap("a", 4, 4);
    const auto a = frameOf("a");
    const auto graphic = GxG::bitmap->get("a");
    const kit::Matrix m;
    const std::vector<double> vertices = {0, 0, 4, 0, 0, 4};
    const std::vector<std::int32_t> indices = {0, 1, 2};
    const std::vector<double> uvs = {0, 0, 1, 0, 0, 1};
    camera->drawPixels(a.get(), nullptr, m);
    camera->drawTriangles(graphic, vertices, indices, uvs);
    camera->drawPixels(a.get(), nullptr, m);
    // Each colour has all its bits set, so it tints nothing, yet the batch counts as coloured:
    // passing colours is what decides, not their values.
    const std::vector<std::int32_t> colours = {-1, -1, -1};
    camera->drawTriangles(graphic, vertices, indices, uvs, colours);
    const auto stack = batches(*camera);
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(stack[1]->type, GxDrawItemType::TRIANGLES);
    EXPECT_FALSE(stack[1]->colored);
    EXPECT_TRUE(stack[3]->colored);
}

TEST_F(GxCameraTest, ReleasedBatchesAreReusedOldestFirst)
{
    cacheBitmap("a", 4, 4);
    cacheBitmap("b", 4, 4);
    const auto a = frameOf("a"), b = frameOf("b");
    const kit::Matrix m;
    camera->drawPixels(a.get(), nullptr, m);
    camera->drawPixels(b.get(), nullptr, m);
    const auto made = batches(*camera);
    camera->clearDrawStack();
    EXPECT_EQ(camera->get_headOfDrawStack(), nullptr);
    // Cleared batches go to a static list shared by the cameras, in the order they were made. That
    // is why the other camera below gets the batch first used for picture a, though it draws b.
    EXPECT_EQ(GxCamera::_storageTilesHead, made[0]);

    GxCamera other;
    other.drawPixels(b.get(), nullptr, m);
    EXPECT_EQ(batches(other)[0], made[0]) << "another camera takes the first one made";
    other.render();
    camera->render(); // an empty stack draws nothing
    EXPECT_TRUE(camera->canvas->get_graphics().isEmpty());
}

TEST_F(GxCameraTest, CopyPixelsPlacesTheFrameByItsOffset)
{
    cacheBitmap("a", 8, 8);
    auto framed = std::make_shared<GxFrame>(GxG::bitmap->get("a"));
    framed->set_frame(GxRect::get(0, 0, 4, 4));
    framed->sourceSize->set(8, 8);
    framed->offset->set(3, 4);
    // Comes after the rectangle, source size and offset are set, so that the stored matrix takes
    // them in.
    framed->cacheFrameMatrix();
    camera->copyPixels(framed.get(), nullptr, nullptr, kit::Point{10, 20});
    const auto* tiles = static_cast<GxDrawTilesItem*>(camera->get_headOfDrawStack());
    ASSERT_NE(tiles, nullptr);
    // The frame's offset is added to the destination point: 10 + 3 = 13 across and 20 + 4 = 24
    // down.
    EXPECT_EQ(tiles->drawData[0], 13);
    EXPECT_EQ(tiles->drawData[1], 24);
}
