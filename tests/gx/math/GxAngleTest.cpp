#include "gx/math/GxAngle.h"

#include "gx/GxSprite.h"
#include "gx/math/GxPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

TEST(GxAngle, ConversionFactors)
{
    EXPECT_EQ(GxAngle::get_TO_DEG(), 57.29577951308232);
    EXPECT_EQ(GxAngle::get_TO_RAD(), 0.017453292519943295);
    EXPECT_EQ(GxAngle::asDegrees(std::numbers::pi), 180);
    EXPECT_EQ(GxAngle::asRadians(180), std::numbers::pi);
}

TEST(GxAngle, WrapAngleKeepsBothHalfTurnEnds)
{
    const struct
    {
        double in, out;
    } CASES[] = {
        {180, 180},         {-180, -180}, {181, -179}, {-181, 179}, {720, 0},           {900, 180},
        {540, 180},         {-540, -180}, {190, -170}, {0, 0},      {1000000.5, -79.5}, // 2777 turns, then one more
                                                                                        // step down
        {-1000000.5, 79.5},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(GxAngle::wrapAngle(c.in), c.out) << c.in;
}

TEST(GxAngle, WrapAngleEndsOnHugeAndNonFiniteAngles)
{
    const double huge = GxAngle::wrapAngle(1e300);
    EXPECT_GE(huge, -180);
    EXPECT_LE(huge, 180);
    EXPECT_TRUE(std::isnan(GxAngle::wrapAngle(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(GxAngle::wrapAngle(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(GxAngle::wrapAngle(std::nan(""))));
}

TEST(GxAngle, FacingIsMatchedAsAWhole)
{
    const struct
    {
        int facing;
        double degrees;
    } CASES[] = {
        {0x0001, 180}, {0x0100, -90}, {0x0101, -135}, {0x0110, -45}, {0x1000, 90},
        {0x1001, 135}, {0x1010, 45},  {0x0010, 0},    {0x0011, 0},   {0x1100, 0},
    };
    for (const auto& c : CASES)
    {
        EXPECT_EQ(GxAngle::angleFromFacing(c.facing, true), c.degrees) << std::hex << c.facing;
        EXPECT_DOUBLE_EQ(GxAngle::angleFromFacing(c.facing), c.degrees * (std::numbers::pi / 180))
            << std::hex << c.facing;
    }
}

TEST(GxAngle, PolarAndCartesian)
{
    GxPoint* p = GxAngle::getCartesianCoords(2, 90);
    EXPECT_NEAR(p->x, 0, 1e-15);
    EXPECT_EQ(p->y, 2);
    EXPECT_EQ(GxAngle::getPolarCoords(0, -3, p), p);
    EXPECT_EQ(p->x, 3);
    EXPECT_EQ(p->y, -90);
    GxAngle::getPolarCoords(0, 0, p);
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, 0);
    p->put();
}

TEST(GxAngle, AngleBetweenSpritesUsesTheirOriginPoints)
{
    GxSprite a, b(10, 10), c(0, 10);
    a.origin->set(5, 5);
    b.origin->set(5, 5);
    c.origin->set(5, 5);
    EXPECT_DOUBLE_EQ(GxAngle::angleBetween(a, b), std::atan2(1.0, 1.0));
    EXPECT_DOUBLE_EQ(GxAngle::angleBetween(a, b, true), 45);
    EXPECT_DOUBLE_EQ(GxAngle::angleBetween(a, c, true), 90) << "straight down";
    GxPoint::get()->put(); // one free point, so the weak one comes from the pool
    const auto before = GxPoint::get_pool().get_length();
    EXPECT_DOUBLE_EQ(GxAngle::angleBetweenPoint(a, GxPoint::weak(5, 0), true), -90);
    EXPECT_EQ(GxPoint::get_pool().get_length(), before) << "the weak point went back";
    EXPECT_EQ(GxAngle::angleBetweenMouse(nullptr, true), 0);
}
