/*
 * Checks how a pointer turns a global position into screen and world coordinates for a camera, and
 * how overlaps uses them. The camera's corner and zoom give the screen position, and adding its
 * scroll gives the world position. The pointer stores its results for the default camera, so the
 * tests change that camera or the scale mode before they compute positions.
 */
#include "gx/input/InputFixture.h"

#include "gx/GxCamera.h"
#include "gx/GxObject.h"
#include "gx/group/GxTypedGroup.h"
#include "gx/input/GxPointer.h"
#include "gx/math/GxPoint.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using PointerTest = InputFixture;

GxPointer pointerAt(std::int32_t globalX, std::int32_t globalY)
{
    GxPointer pointer;
    pointer._globalScreenX = globalX;
    pointer._globalScreenY = globalY;
    // Derives screenX, screenY, x and y from the global fields and the default camera, so a test
    // must set that camera's scroll before it calls this helper.
    pointer.updatePositions();
    return pointer;
}

TEST_F(PointerTest, PositionsPerCameraFollowZoomAndScroll)
{
    ASSERT_NE(GxG::camera, nullptr);
    const GxPointer plain = pointerAt(123, 45);
    EXPECT_EQ(plain.screenX, 123) << "the default camera at (0, 0), zoom 1, no scroll";
    EXPECT_EQ(plain.screenY, 45);
    EXPECT_EQ(plain.x, 123);
    EXPECT_EQ(plain.y, 45);

    GxCamera zoomed(0, 0, 1920, 1080, 1);
    zoomed.zoom = 2; // beyond its initial zoom: about the view's centre
    // Zoom 2 halves the distance from the centre at 960: 0 gives 960 - 960 / 2 = 480, and 1920
    // gives 960 + 960 / 2 = 1440.
    const struct
    {
        std::int32_t globalX;
        double screenX;
    } ZOOM[] = {{960, 960}, {0, 480}, {1920, 1440}};
    for (const auto& z : ZOOM)
    {
        GxPoint* p = pointerAt(z.globalX, 0).getScreenPosition(&zoomed);
        EXPECT_DOUBLE_EQ(p->x, z.screenX) << "global x " << z.globalX;
        // Without an output point the result comes from the pool, so the caller has to give it
        // back.
        p->put();
    }

    // The corner is at 100 and the zoom is 2: (150 - 100) / 2 = 25 and 40 / 2 = 20.
    GxCamera offset(100, 0, 400, 300, 2);
    GxPoint out;
    pointerAt(150, 40).getScreenPosition(&offset, &out);
    EXPECT_DOUBLE_EQ(out.x, 25) << "zoom equal to the initial zoom divides the offset from the corner";
    EXPECT_DOUBLE_EQ(out.y, 20);

    GxCamera scrolled(0, 0, 1920, 1080, 1);
    scrolled.scroll->set(100, 50);
    const GxPointer p = pointerAt(10, 20);
    GxPoint screen, world;
    p.getScreenPosition(&scrolled, &screen);
    p.getWorldPosition(&scrolled, &world);
    EXPECT_DOUBLE_EQ(screen.x, 10);
    EXPECT_DOUBLE_EQ(screen.y, 20);
    EXPECT_DOUBLE_EQ(world.x, 110);
    EXPECT_DOUBLE_EQ(world.y, 70);
}

TEST_F(PointerTest, WholeNumbersAreTruncatedTowardZero)
{
    GxG::camera->scroll->set(-10.7, 3.9);
    const GxPointer p = pointerAt(10, 0);
    EXPECT_EQ(p.x, 0) << "-0.7 becomes 0, not -1";
    EXPECT_EQ(p.y, 3);
    EXPECT_EQ(p.screenX, 10);
    GxPoint* position = p.getPosition();
    EXPECT_EQ(position->x, 0);
    EXPECT_EQ(position->y, 3);
    position->put();
    EXPECT_EQ(p.toString(), "(x: 0 | y: 3)");
}

TEST_F(PointerTest, TheGlobalPositionIsTheGameObjectsDividedByTheScale)
{
    GxPoint* scale = GxG::scaleMode->scale;
    const double sx = scale->x, sy = scale->y;
    scale->set(2, 4);
    GxPointer p;
    // 101 / 2 = 50.5 and 51 / 4 = 12.75, both cut to whole numbers.
    p.setGlobalScreenPositionUnsafe(101, 51);
    EXPECT_EQ(p._globalScreenX, 50);
    EXPECT_EQ(p._globalScreenY, 12);
    EXPECT_EQ(p.x, 50);
    // The scale mode is shared through a static, and a failed EXPECT does not end the test, so the
    // scale is put back even then.
    scale->set(sx, sy);
}

TEST_F(PointerTest, OverlapsWalksGroupsAndSkipsMembersThatDoNotExist)
{
    auto object = std::make_shared<GxObject>(100, 100, 50, 50);
    auto inner = std::make_shared<GxTypedGroup<GxBasic>>();
    inner->add(object);
    auto outer = std::make_shared<GxTypedGroup<GxBasic>>();
    outer->add(inner);
    const GxPointer over = pointerAt(120, 130);
    const GxPointer beside = pointerAt(150, 130);
    EXPECT_TRUE(over.overlaps(object.get()));
    EXPECT_FALSE(beside.overlaps(object.get())) << "the right edge is outside";
    EXPECT_TRUE(over.overlaps(outer.get())) << "through a nested group";
    object->exists = false;
    EXPECT_FALSE(over.overlaps(outer.get()));
    object->exists = true;

    // An object that does not scroll is hit where it is drawn.
    GxG::camera->scroll->set(1000, 0);
    object->scrollFactor->set(0, 0);
    const GxPointer overScrolled = pointerAt(120, 130);
    EXPECT_EQ(overScrolled.x, 1120);
    // With a scroll factor of 0 the object is drawn at screen x 100 to 150, so the pointer's
    // screen x of 120 hits it although its world x is 1120.
    EXPECT_TRUE(overScrolled.overlaps(object.get()));
    EXPECT_FALSE(pointerAt(1120, 130).overlaps(object.get())) << "where it would be if it scrolled";
    GxG::camera->scroll->set(0, 0);
}
} // namespace
