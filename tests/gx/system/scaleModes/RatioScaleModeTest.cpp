#include "gx/system/scaleModes/RatioScaleMode.h"

#include "gx/GxG.h"
#include "gx/math/GxPoint.h"

#include <gtest/gtest.h>

namespace
{
class ScaleModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GxG::initStatics();
        GxG::initialWidth = 1920;
        GxG::initialHeight = 1080;
        GxG::initialZoom = 1;
    }
};

struct Expected
{
    double gameWidth, gameHeight, scaleX, scaleY, offsetX, offsetY;
};

void expectMeasure(BaseScaleMode& mode, int width, int height, const Expected& e, const char* label)
{
    mode.onMeasure(width, height);
    EXPECT_DOUBLE_EQ(mode.gameSize->x, e.gameWidth) << label << " " << width << "x" << height;
    EXPECT_DOUBLE_EQ(mode.gameSize->y, e.gameHeight) << label << " " << width << "x" << height;
    EXPECT_DOUBLE_EQ(mode.scale->x, e.scaleX) << label << " " << width << "x" << height;
    EXPECT_DOUBLE_EQ(mode.scale->y, e.scaleY) << label << " " << width << "x" << height;
    EXPECT_DOUBLE_EQ(mode.offset->x, e.offsetX) << label << " " << width << "x" << height;
    EXPECT_DOUBLE_EQ(mode.offset->y, e.offsetY) << label << " " << width << "x" << height;
    EXPECT_DOUBLE_EQ(mode.deviceSize->x, width);
    EXPECT_DOUBLE_EQ(mode.deviceSize->y, height);
}
} // namespace

TEST_F(ScaleModeTest, RatioModeLetterboxesTheFullHdGame)
{
    const struct
    {
        int width, height;
        Expected e;
    } CASES[] = {
        {1920, 1080, {1920, 1080, 1, 1, 0, 0}},
        {1280, 720, {1280, 720, 1280.0 / 1920, 720.0 / 1080, 0, 0}},
        {960, 540, {960, 540, 0.5, 0.5, 0, 0}},
        // Taller than 16:9: fitted to the width, bars above and below.
        {1440, 900, {1440, 810, 0.75, 0.75, 0, 45}},
        {1024, 768, {1024, 576, 1024.0 / 1920, 576.0 / 1080, 0, 96}},
        // Wider: fitted to the height; 768 * 16 / 9 = 1365.33 floors to 1365 and the odd pixel centres upward.
        {1366, 768, {1365, 768, 1365.0 / 1920, 768.0 / 1080, 1, 0}},
        // No area: the window ratio is not a number, so the game fits the height and vanishes.
        {0, 0, {0, 0, 0, 0, 0, 0}},
    };
    RatioScaleMode mode;
    for (const auto& c : CASES)
        expectMeasure(mode, c.width, c.height, c.e, "ratio");
}

TEST_F(ScaleModeTest, FillScreenCoversTheWindow)
{
    RatioScaleMode mode(true);
    // 900 * 16 / 9 = 1600 wide, 160 of it outside the window, half on each side.
    expectMeasure(mode, 1440, 900, {1600, 900, 1600.0 / 1920, 900.0 / 1080, -80, 0}, "fill");
    // A difference of -1 centres to ceil(-0.5) = 0.
    expectMeasure(mode, 1919, 1080, {1920, 1080, 1, 1, 0, 0}, "fill");
}

TEST_F(ScaleModeTest, BaseModeStretchesToTheWindow)
{
    BaseScaleMode mode;
    expectMeasure(mode, 1440, 900, {1440, 900, 0.75, 900.0 / 1080, 0, 0}, "base");
}

TEST_F(ScaleModeTest, AlignmentPutsTheDifferenceBeforeOrAfterTheGame)
{
    // 2000x1080 shows the game at 1920x1080 with 80 pixels to spare across; 1440x900 has 90 to spare down.
    const struct
    {
        GxHorizontalAlign horizontal;
        GxVerticalAlign vertical;
        double offsetX, offsetY;
    } CASES[] = {
        {GxHorizontalAlign::LEFT, GxVerticalAlign::TOP, 0, 0},
        {GxHorizontalAlign::CENTER, GxVerticalAlign::CENTER, 40, 45},
        {GxHorizontalAlign::RIGHT, GxVerticalAlign::BOTTOM, 80, 90},
    };
    for (const auto& c : CASES)
    {
        RatioScaleMode mode;
        mode.set_horizontalAlign(c.horizontal);
        mode.set_verticalAlign(c.vertical);
        mode.onMeasure(2000, 1080);
        EXPECT_DOUBLE_EQ(mode.offset->x, c.offsetX) << toString(c.horizontal);
        mode.onMeasure(1440, 900);
        EXPECT_DOUBLE_EQ(mode.offset->y, c.offsetY) << toString(c.vertical);
    }
}

TEST_F(ScaleModeTest, MeasuringRestoresTheLogicalSizeFirst)
{
    GxG::width = 10;
    GxG::height = 10;
    RatioScaleMode mode;
    mode.onMeasure(1280, 720);
    EXPECT_EQ(GxG::width, 1920);
    EXPECT_EQ(GxG::height, 1080);
    EXPECT_DOUBLE_EQ(mode.scale->x, 1280.0 / 1920);
}
