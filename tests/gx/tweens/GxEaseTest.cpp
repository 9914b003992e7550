/*
 * Compares the easing functions with values worked out by hand. A table drives each listed ease
 * through 0, 0.5 and 1, and separate tests cover the joints of the bounce curve, inputs outside 0
 * to 1, results outside that range and the adjustable elastic setting. The eases are plain
 * functions, but the elastic amplitude is shared static state, so a test that changes it has to
 * put it back.
 */
#include "gx/tweens/GxEase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct EaseRow
{
    const char* name;
    double (*ease)(double);
    // Expected results for inputs 0, 0.5 and 1. They need not be 0 and 1 at the ends: expoIn(0) is
    // 2^-10 = 0.0009765625 and expoOut(1) is 1 - 2^-10.
    double at0, atHalf, at1;
};

// Worked out from each formula by hand; sqrt(2)/2, sqrt(3)/2 and the back constant 1.70158 appear as such.
const double HALF_SQRT2 = std::sqrt(2.0) / 2;
const double HALF_SQRT3 = std::sqrt(3.0) / 2;
const EaseRow EASES[] = {
    {"quadIn", &GxEase::quadIn, 0, 0.25, 1},
    {"quadOut", &GxEase::quadOut, 0, 0.75, 1},
    {"quadInOut", &GxEase::quadInOut, 0, 0.5, 1},
    {"cubeIn", &GxEase::cubeIn, 0, 0.125, 1},
    {"cubeOut", &GxEase::cubeOut, 0, 0.875, 1},
    {"cubeInOut", &GxEase::cubeInOut, 0, 0.5, 1},
    {"quartIn", &GxEase::quartIn, 0, 0.0625, 1},
    {"quartOut", &GxEase::quartOut, 0, 0.9375, 1},
    {"quartInOut", &GxEase::quartInOut, 0, 0.5, 1},
    {"quintIn", &GxEase::quintIn, 0, 0.03125, 1},
    {"quintOut", &GxEase::quintOut, 0, 0.96875, 1},
    {"quintInOut", &GxEase::quintInOut, 0, 0.5, 1},
    {"sineIn", &GxEase::sineIn, 0, 1 - HALF_SQRT2, 1},
    {"sineOut", &GxEase::sineOut, 0, HALF_SQRT2, 1},
    {"sineInOut", &GxEase::sineInOut, 0, 0.5, 1},
    {"bounceIn", &GxEase::bounceIn, 0, 0.234375, 1},
    {"bounceOut", &GxEase::bounceOut, 0, 0.765625, 1},
    {"bounceInOut", &GxEase::bounceInOut, 0, 0.5, 1},
    {"circIn", &GxEase::circIn, 0, 1 - HALF_SQRT3, 1},
    {"circOut", &GxEase::circOut, 0, HALF_SQRT3, 1},
    {"circInOut", &GxEase::circInOut, 0, 0.5, 1},
    {"expoIn", &GxEase::expoIn, 0.0009765625, 0.03125, 1},
    {"expoOut", &GxEase::expoOut, 0, 0.96875, 0.9990234375},
    {"expoInOut", &GxEase::expoInOut, 0.00048828125, 0.5, 0.99951171875},
    // 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975
    {"backIn", &GxEase::backIn, 0, -0.0876975, 1},
    {"backOut", &GxEase::backOut, 0, 1.0876975, 1},
    {"backInOut", &GxEase::backInOut, 0, 0.5, 1},
    // With A = 1 and P = 0.4 the phase s is 0.1, and the sines fall on whole and half turns.
    {"elasticIn", &GxEase::elasticIn, -0.0009765625, 0, 1},
    {"elasticOut", &GxEase::elasticOut, 0, 1, 1.0009765625},
    {"elasticInOut", &GxEase::elasticInOut, 0, 0.5, 1},
};
} // namespace

TEST(GxEase, EveryEaseAtZeroHalfAndOne)
{
    for (const EaseRow& row : EASES)
    {
        // A tolerance is used because the sines and roots are rounded: a result meant to be 0 may
        // come out as a tiny number.
        EXPECT_NEAR(row.ease(0), row.at0, 1e-12) << row.name << " at 0";
        EXPECT_NEAR(row.ease(0.5), row.atHalf, 1e-12) << row.name << " at 0.5";
        EXPECT_NEAR(row.ease(1), row.at1, 1e-12) << row.name << " at 1";
    }
}

TEST(GxEase, BounceTouchesOneAtEachBreakOnBothSides)
{
    // Each break is tried as it stands and as the largest double below it, so the pieces of the
    // curve on both sides must give 1 there.
    for (const double t : {GxEase::B1, GxEase::B2, GxEase::B4})
    {
        EXPECT_NEAR(GxEase::bounceOut(t), 1, 1e-12) << "at " << t;
        EXPECT_NEAR(GxEase::bounceOut(std::nextafter(t, 0.0)), 1, 1e-9) << "just below " << t;
    }
}

TEST(GxEase, InputsAreNotClamped)
{
    EXPECT_DOUBLE_EQ(GxEase::quadIn(2), 4);
    // circIn takes the root of 1 - t * t, here of -3, which is NaN.
    EXPECT_TRUE(std::isnan(GxEase::circIn(2)));
    // quadOut is -t * (t - 2), so -1 gives 1 * -3 = -3.
    EXPECT_DOUBLE_EQ(GxEase::quadOut(-1), -3);
}

TEST(GxEase, OvershootingEasesLeaveTheUnitRange)
{
    // elasticOut peaks near t = 0.1735 at about 1.2748; backOut rises to about 1.1 near t = 0.58.
    EXPECT_NEAR(GxEase::elasticOut(0.1735), 1.2748, 1e-3);
    EXPECT_NEAR(GxEase::backOut(0.58), 1.1, 2e-3);
    // The mirror image of backOut(0.58): 0.42 * 0.42 * (2.70158 * 0.42 - 1.70158) is about -0.1,
    // just as far below 0 as the other is above 1.
    EXPECT_NEAR(GxEase::backIn(0.42), -0.1, 2e-3);
}

TEST(GxEase, ElasticSettingsApplyToLaterCalls)
{
    // Saved because the setting outlives this test. The check made while it is 2 is an EXPECT,
    // which carries on after a failure, so the old value is put back either way.
    const double amplitude = GxEase::ELASTIC_AMPLITUDE;
    GxEase::ELASTIC_AMPLITUDE = 2;
    // s = asin(1/2) * 0.4 / (2 pi) = 1/30; at t = 0.5: -(2 * 2^-5 * sin(-8 pi / 3)) = 0.0625 * sqrt(3) / 2,
    // where the default settings give 0.
    EXPECT_NEAR(GxEase::elasticIn(0.5), 0.0625 * std::sqrt(3.0) / 2, 1e-12);
    GxEase::ELASTIC_AMPLITUDE = amplitude;
    // 1 + 2^-10, the same value as in the table, shows that the default amplitude is in force
    // again.
    EXPECT_NEAR(GxEase::elasticOut(1), 1.0009765625, 1e-12);
}
