#include "gx/system/ui/GxFocusLostScreen.h"

#include "gx/GxG.h"
#include "gx/system/scaleModes/BaseScaleMode.h"

#include "kit/BitmapData.h"
#include "kit/Lib.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace
{
struct Argb
{
    int a, r, g, b;
};

Argb channels(std::uint32_t argb)
{
    return {static_cast<int>(argb >> 24), static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
}

class GxFocusLostScreenTest : public ::testing::Test
{
protected:
    /// The screen for a window of that size, drawn into a transparent bitmap of the same size.
    std::shared_ptr<kit::BitmapData> render(int width, int height)
    {
        GxG::initStatics();
        kit::Lib::createStage(width, height, 60, 0x000000, 0, "test");
        screen = std::make_shared<GxFocusLostScreen>();
        screen->set_visible(true);
        auto target = std::make_shared<kit::BitmapData>(width, height, true, 0x00000000);
        target->draw(*screen);
        return target;
    }

    std::shared_ptr<GxFocusLostScreen> screen;
};

// Half-black backdrop alone: alpha about 0.5, no colour.
void expectBackdrop(const kit::BitmapData& bitmap, int x, int y)
{
    const Argb p = channels(bitmap.getPixel32(x, y));
    EXPECT_NEAR(p.a, 128, 2) << "backdrop at " << x << "," << y;
    EXPECT_LE(p.r + p.g + p.b, 3) << "backdrop at " << x << "," << y;
}

// White at 0.65 over the backdrop: alpha 0.65 + 0.5 * 0.35 = 0.825, colour 0.65 / 0.825 of white.
void expectTriangle(const kit::BitmapData& bitmap, int x, int y)
{
    const Argb p = channels(bitmap.getPixel32(x, y));
    EXPECT_NEAR(p.a, 210, 3) << "triangle at " << x << "," << y;
    EXPECT_NEAR(p.r, 201, 4) << "triangle at " << x << "," << y;
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
}
} // namespace

TEST_F(GxFocusLostScreenTest, FullHdWindowGetsBackdropTriangleAndLogo)
{
    const auto bitmap = render(1920, 1080);
    EXPECT_FALSE(GxFocusLostScreen().get_visible()) << "created hidden";
    // The backdrop covers the window; the triangle's corners are (780, 360), (1140, 540) and (780, 720).
    const auto bounds = screen->get_graphics().bounds();
    ASSERT_TRUE(bounds.has_value());
    EXPECT_DOUBLE_EQ(bounds->x, 0);
    EXPECT_DOUBLE_EQ(bounds->y, 0);
    EXPECT_DOUBLE_EQ(bounds->width, 1920);
    EXPECT_DOUBLE_EQ(bounds->height, 1080);
    expectBackdrop(*bitmap, 1919, 1079);
    expectBackdrop(*bitmap, 960, 300);
    expectTriangle(*bitmap, 960, 540);
    expectTriangle(*bitmap, 783, 366);  // just inside the top corner
    expectTriangle(*bitmap, 783, 714);  // just inside the bottom corner
    expectTriangle(*bitmap, 1130, 540); // just inside the tip
    expectBackdrop(*bitmap, 776, 540);  // left of the upright edge
    expectBackdrop(*bitmap, 1146, 540); // beyond the tip
    expectBackdrop(*bitmap, 960, 446);  // above the upper edge (it passes y 450 at x 960)

    // The logo: 100x100 scaled to 20x20 at (5, 5), faint; its centre is the green octagon.
    const Argb centre = channels(bitmap->getPixel32(15, 15));
    EXPECT_GT(centre.g, centre.r);
    EXPECT_GT(centre.g, centre.b);
    expectBackdrop(*bitmap, 30, 15);
}

TEST_F(GxFocusLostScreenTest, OddWindowSizesTruncateTheHalvesAndTheSize)
{
    // Half sizes 682 and 383, size 127: corners (555, 256), (809, 383), (555, 510).
    const auto bitmap = render(1365, 767);
    expectTriangle(*bitmap, 558, 383);
    expectBackdrop(*bitmap, 551, 383);
    expectTriangle(*bitmap, 802, 383);
    expectBackdrop(*bitmap, 815, 383);
    expectTriangle(*bitmap, 558, 262);
    expectBackdrop(*bitmap, 558, 250);
}

TEST_F(GxFocusLostScreenTest, LetterboxedGameStillCoversTheWholeWindow)
{
    // 1440x900 shows the game at 1440x810 with its top-left corner at (0, 45).
    const auto bitmap = render(1440, 900);
    GxG::initialWidth = 1920;
    GxG::initialHeight = 1080;
    GxG::initialZoom = 1;
    GxG::scaleMode->onMeasure(1440, 900);
    screen->draw();
    EXPECT_DOUBLE_EQ(screen->get_x(), 0);
    EXPECT_DOUBLE_EQ(screen->get_y(), -45);
    // Half sizes 720 and 450, size 150: corners (570, 300), (870, 450), (570, 600).
    expectTriangle(*bitmap, 573, 450);
    expectTriangle(*bitmap, 860, 450);
    expectBackdrop(*bitmap, 880, 450);
    expectBackdrop(*bitmap, 0, 0);
    expectBackdrop(*bitmap, 1439, 899);
}

TEST_F(GxFocusLostScreenTest, NoWindowAreaDrawsNothingVisible)
{
    GxG::initStatics();
    kit::Lib::closeStage();
    GxFocusLostScreen empty;
    const auto bounds = empty.get_graphics().bounds();
    if (bounds)
    {
        EXPECT_DOUBLE_EQ(bounds->width, 0);
        EXPECT_DOUBLE_EQ(bounds->height, 0);
    }
}
