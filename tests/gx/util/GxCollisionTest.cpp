/*
 * Checks pixel collision between two sprites, the check of a single point against a sprite, and
 * the walls built around a camera. The pair check first intersects the frames' bounds and goes on
 * to pixels when they really overlap. The tests also read the shared intersect rectangle and the
 * world bounds, which these calls leave behind.
 */
#include "gx/util/GxCollision.h"

#include "../ObjectsFixture.h"

#include "gx/GxSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
class GxCollisionTest : public ObjectsFixture
{
protected:
    static std::shared_ptr<GxSprite> solid(double x, double y, int width, int height, std::uint32_t argb = 0xFFFFFFFF)
    {
        auto sprite = std::make_shared<GxSprite>(x, y);
        sprite->makeGraphic(width, height, argb, true);
        return sprite;
    }
};
} // namespace

TEST_F(GxCollisionTest, FramesThatOnlyTouchDoNotCollide)
{
    auto a = solid(0, 0, 10, 10);
    // Starts at x 10, exactly where the first sprite ends, so the overlap is 0 pixels wide.
    auto b = solid(10, 0, 10, 10);
    EXPECT_FALSE(GxCollision::pixelPerfectCheck(a.get(), b.get()));
    EXPECT_EQ(a->framePixels, nullptr) << "decided without painting";
    // Overlaps by 10 - 9.5 = 0.5 pixel.
    auto sliver = solid(9.5, 0, 10, 10);
    EXPECT_FALSE(GxCollision::pixelPerfectCheck(a.get(), sliver.get())) << "narrower than a pixel";
    auto overlapping = solid(5, 5, 10, 10);
    EXPECT_TRUE(GxCollision::pixelPerfectCheck(a.get(), overlapping.get()));
}

TEST_F(GxCollisionTest, TheToleranceAppliesToBothFrames)
{
    auto opaque = solid(0, 0, 4, 4);
    auto faint = solid(2, 0, 4, 4, 0x80FFFFFF);
    auto clear = solid(2, 0, 4, 4, 0x00FFFFFF);
    // A pixel counts when its alpha is at least the tolerance in both sprites. The faint alpha
    // 0x80 is 128, so it fails at 255 and hits at 128; at tolerance 0 even a clear pixel hits.
    const struct
    {
        GxSprite* other;
        std::int32_t tolerance;
        bool hit;
    } CASES[] = {{faint.get(), 255, false}, {faint.get(), 128, true}, {faint.get(), 1, true},
                 {clear.get(), 1, false},   {clear.get(), 0, true}};
    for (const auto& c : CASES)
        EXPECT_EQ(GxCollision::pixelPerfectCheck(opaque.get(), c.other, c.tolerance), c.hit)
            << "tolerance " << c.tolerance;
}

TEST_F(GxCollisionTest, ATurnedSpriteIsComparedThroughItsBoundingSquare)
{
    auto a = solid(100, 100, 32, 16);
    auto b = solid(100, 100, 32, 16);
    a->set_angle(90);
    EXPECT_TRUE(GxCollision::pixelPerfectCheck(a.get(), b.get()));
    // Twice the half diagonal of a 32 x 16 frame, about 35.78. The unturned sprite must get such a
    // square too, or the intersection would be just 32 wide.
    const double side = 2 * std::sqrt(16.0 * 16 + 8 * 8);
    EXPECT_NEAR(GxCollision::intersect.width, side, 1e-9);
    // The centre stays at 100 + 16 = 116, so the square starts at about 116 - 17.89 = 98.11.
    EXPECT_NEAR(GxCollision::intersect.x, 100 + 16 - side / 2, 1e-9);

    // The centres are 40 apart vertically, more than the 35.78 side of a square.
    auto far = solid(100, 140, 32, 16);
    far->set_angle(90); // the two bounding squares do not meet
    EXPECT_FALSE(GxCollision::pixelPerfectCheck(b.get(), far.get()));
}

TEST_F(GxCollisionTest, APointCheckAppliesTheSpritesAlphaOnce)
{
    auto sprite = solid(10, 10, 4, 4);
    sprite->set_alpha(0.5);
    // Half of 255 is 127.5, so 127 passes and 128 does not. Applying the alpha twice would leave
    // about 64 and fail here.
    EXPECT_TRUE(GxCollision::pixelPerfectPointCheck(11, 11, sprite.get(), 127));
    EXPECT_FALSE(GxCollision::pixelPerfectPointCheck(11, 11, sprite.get(), 128));
    // x 9 lies left of the sprite, so not even tolerance 0 gives a hit.
    EXPECT_FALSE(GxCollision::pixelPerfectPointCheck(9, 11, sprite.get(), 0));
    EXPECT_FALSE(GxCollision::pixelPerfectPointCheck(14, 11, sprite.get(), 1)) << "the edge reads a clear pixel";
}

TEST_F(GxCollisionTest, CameraWallsFrameTheView)
{
    const struct
    {
        bool outside;
        // Rows are left, right, top and bottom, each as x, y, width, height. Inside, the side
        // walls lose 2 * 10 in height to fit between the others: 1080 - 20 = 1060. Outside, the
        // top and bottom gain 20 to close the corners: 1920 + 20 = 1940.
        double walls[4][4];
    } CASES[] = {
        {false, {{0, 10, 10, 1060}, {1910, 10, 10, 1060}, {0, 0, 1920, 10}, {0, 1070, 1920, 10}}},
        {true, {{-10, 0, 10, 1080}, {1920, 0, 10, 1080}, {-10, -10, 1940, 10}, {-10, 1080, 1940, 10}}},
    };
    for (const auto& c : CASES)
    {
        const auto group = GxCollision::createCameraWall(camera.get(), c.outside, 10, true);
        ASSERT_EQ(group->length, 4);
        for (int i = 0; i < 4; ++i)
        {
            const auto& wall = *group->members[static_cast<std::size_t>(i)];
            EXPECT_EQ(wall.x, c.walls[i][0]) << "wall " << i;
            EXPECT_EQ(wall.y, c.walls[i][1]) << "wall " << i;
            EXPECT_EQ(wall.get_width(), c.walls[i][2]) << "wall " << i;
            EXPECT_EQ(wall.get_height(), c.walls[i][3]) << "wall " << i;
        }
        // Outer walls stretch the world by 10 on either side so that it contains them; inner walls
        // leave it at the view.
        EXPECT_EQ(GxG::worldBounds->x, c.outside ? -10 : 0);
        EXPECT_EQ(GxG::worldBounds->width, c.outside ? 1940 : 1920);
    }
}
