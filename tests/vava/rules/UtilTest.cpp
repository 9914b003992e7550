#include "vava/util/Util.h"
#include "vava/GameAssets.h"
#include "vava/Reg.h"
#include "vava/enumeration/EResolution.h"

#include "support/KitHarness.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"
#include "gx/GxState.h"
#include "gx/input/mouse/GxMouse.h"
#include "gx/math/GxPoint.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"
#include "gx/system/scaleModes/BaseScaleMode.h"
#include "gx/util/GxSave.h"

#include "kit/AssetLibrary.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

using kit::StageDisplayState;
using vava::EResolution;
using vava::GameAssets;
using vava::Reg;
using vava::Util;

namespace
{
// A display of a chosen size and a stage that only records what it is told.
class UtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reg::resetForTests();
        Util::setDisplay({
            [this] { return screen[0]; },
            [this] { return screen[1]; },
            [this] { return state; },
            [this](StageDisplayState s) { state = s; },
            [this](std::int32_t w, std::int32_t h) {
                resizes.push_back({w, h});
            },
        });
    }
    void TearDown() override
    {
        Util::useRealDisplay();
        Reg::resetForTests();
    }

    /// A master save slot that is not on disk, holding a saved resolution.
    static void savedResolution(std::int32_t resolution)
    {
        Reg::masterSave = std::make_shared<GxSave>();
        Reg::masterSave->data = core::Dynamic::object({{"resolution", resolution}});
    }

    std::array<double, 2> screen{1920, 1080};
    StageDisplayState state = StageDisplayState::NORMAL;
    std::vector<std::array<std::int32_t, 2>> resizes;
};

using Size = std::array<std::int32_t, 2>;

TEST(EResolutionTest, SizesAndTextsOfTheThreeWindows)
{
    const struct
    {
        std::int32_t value;
        std::optional<Size> dims;
        std::optional<std::string> text;
    } CASES[] = {
        {0, Size{960, 540}, "  960x540"}, {1, Size{1280, 720}, " 1280x720"}, {2, Size{1920, 1080}, "1920x1080"},
        {3, std::nullopt, std::nullopt},  {-1, std::nullopt, std::nullopt},
    };
    for (const auto& c : CASES)
    {
        EXPECT_EQ(EResolution::dimsByResolution(c.value), c.dims) << c.value;
        EXPECT_EQ(EResolution::getResolutionText(c.value), c.text) << c.value;
    }
    EXPECT_EQ(EResolution::Resolutions, (std::array<std::int32_t, 3>{0, 1, 2}));
}

TEST_F(UtilTest, MusicVolumeIsThirtyPercentOfTheSetting)
{
    const struct
    {
        std::int32_t setting;
        double volume;
    } CASES[] = {{100, 0.3}, {50, 0.15}, {0, 0.0}};
    for (const auto& c : CASES)
    {
        Reg::musicVolume = c.setting;
        EXPECT_DOUBLE_EQ(Util::getMusicVolume(), c.volume) << c.setting;
    }
}

TEST_F(UtilTest, ResizeScreenInFullScreenKeepsTheWindowAndSizeTwo)
{
    savedResolution(0);
    Reg::fullScreen = true;
    Util::resizeScreen();
    EXPECT_EQ(Reg::resolution, 2);
    EXPECT_EQ(state, StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_TRUE(resizes.empty()) << "the window size is not touched";
    EXPECT_TRUE(Reg::dirtyResolution);
}

TEST_F(UtilTest, ResizeScreenInAWindowTakesTheSavedSize)
{
    const struct
    {
        std::int32_t saved;
        std::int32_t resolution;
        Size window;
    } CASES[] = {
        {0, 0, {960, 540}},   {1, 1, {1280, 720}},
        {2, 2, {1920, 1080}}, {7, 2, {1920, 1080}}, // a damaged save: kept within the three sizes
        {-3, 0, {960, 540}},
    };
    for (const auto& c : CASES)
    {
        savedResolution(c.saved);
        state = StageDisplayState::FULL_SCREEN_INTERACTIVE;
        resizes.clear();
        Reg::dirtyResolution = false;
        Util::resizeScreen();
        EXPECT_EQ(state, StageDisplayState::NORMAL) << c.saved;
        EXPECT_EQ(Reg::resolution, c.resolution) << c.saved;
        ASSERT_EQ(resizes.size(), 1U) << c.saved;
        EXPECT_EQ(resizes[0], c.window) << c.saved;
        EXPECT_TRUE(Reg::dirtyResolution) << c.saved;
    }
}

TEST_F(UtilTest, CheckScreenSizeGoesFullScreenOnlyWhenTheGameDoesNotFit)
{
    GxG::initStatics();
    const struct
    {
        std::array<double, 2> display;
        Size game;
        bool full;
    } CASES[] = {
        {{1366, 768}, {1920, 1080}, true},  {{1920, 1080}, {1920, 1080}, false}, // equal sizes fit
        {{1920, 1000}, {1280, 1080}, true},                                      // one direction is enough
        {{1920, 1080}, {1280, 720}, false}, {{0, 0}, {1920, 1080}, false},       // a display of unknown size
    };
    for (const auto& c : CASES)
    {
        screen = c.display;
        GxG::scaleMode->gameSize->set(c.game[0], c.game[1]);
        Reg::fullScreen = false;
        Reg::resolution = 1;
        Reg::dirtyResolution = true;
        state = StageDisplayState::NORMAL;
        Util::checkScreenSize();
        EXPECT_EQ(Reg::fullScreen, c.full) << c.display[0] << "x" << c.display[1];
        EXPECT_EQ(Reg::resolution, c.full ? 2 : 1) << c.display[0] << "x" << c.display[1];
        EXPECT_EQ(state, c.full ? StageDisplayState::FULL_SCREEN_INTERACTIVE : StageDisplayState::NORMAL);
        EXPECT_FALSE(Reg::dirtyResolution);
    }
    GxG::releaseStatics();
}

TEST_F(UtilTest, GoFullScreenLeavesTheResolutionAlone)
{
    Reg::resolution = 1;
    Reg::dirtyResolution = true;
    Util::goFullScreen();
    EXPECT_TRUE(Reg::fullScreen);
    EXPECT_EQ(state, StageDisplayState::FULL_SCREEN_INTERACTIVE);
    EXPECT_EQ(Reg::resolution, 1);
    EXPECT_TRUE(Reg::dirtyResolution);
}

TEST_F(UtilTest, OnlyInteractiveFullScreenCounts)
{
    state = StageDisplayState::FULL_SCREEN_INTERACTIVE;
    EXPECT_TRUE(Util::isFullScreen());
    state = StageDisplayState::FULL_SCREEN;
    EXPECT_FALSE(Util::isFullScreen());
    state = StageDisplayState::NORMAL;
    EXPECT_FALSE(Util::isFullScreen());
}

TEST_F(UtilTest, CenterGameLeavesTheGameWhereTheScaleModePutsIt)
{
    // A 1280x720 window on a 1920x1080 display: the game fills the window from its corner. Centring against
    // the display would move it to (320, 180) and cut off its lower right.
    kit::test::KitHarness harness(1280, 720);
    GxG::initStatics();
    auto game = std::make_shared<GxGame>(1920, 1080, &GxState::CLASS_INFO(), 1.0, 60, 60, true, false);
    harness.root()->addChild(game);
    const double x = GxG::scaleMode->offset->x;
    const double y = GxG::scaleMode->offset->y;

    game->set_x(320);
    game->set_y(180);
    Util::centerGame(1);
    EXPECT_EQ(game->get_x(), x);
    EXPECT_EQ(game->get_y(), y);

    // On a display no larger than the window nothing moves.
    screen = {1280, 720};
    game->set_x(7);
    Util::centerGame(1);
    EXPECT_EQ(game->get_x(), 7);
    Util::centerGame(9); // a damaged value counts as the largest window
    EXPECT_EQ(game->get_x(), 7);

    harness.root()->removeChild(game);
    game.reset();
    GxG::releaseStatics();
}
// The pointer picture, 12 x 20, served in place of the asset catalogue.
class PointerLibrary : public kit::AssetLibrary
{
public:
    bool exists(const std::string& id, std::optional<kit::AssetType> type) override
    {
        return id == GameAssets::MOUSE_ICON && (!type || type == kit::AssetType::IMAGE);
    }
    std::shared_ptr<kit::BitmapData> getBitmapData(const std::string&) override
    {
        return std::make_shared<kit::BitmapData>(12, 20, true, 0xFFFF0000);
    }
};

TEST_F(UtilTest, TheCursorFollowsTheScaleAndOutlivesTheGraphicsCache)
{
    kit::test::KitHarness harness(1280, 720);
    GxG::initStatics();
    kit::Assets::reset();
    kit::Assets::registerLibrary("default", std::make_shared<PointerLibrary>());
    auto game = std::make_shared<GxGame>(1920, 1080, &GxState::CLASS_INFO(), 1.0, 60, 60, true, false);
    harness.root()->addChild(game);
    GxG::scaleMode->scale->set(0.5, 0.5);

    Util::setMouseCursor(GameAssets::MOUSE_ICON);
    ASSERT_NE(GxG::mouse->_cursor, nullptr);
    EXPECT_EQ(GxG::mouse->_cursor->get_scaleX(), 0.5);
    EXPECT_EQ(GxG::mouse->_cursor->get_scaleY(), 0.5);
    EXPECT_EQ(GxG::mouse->_cursor->get_x(), 0);
    EXPECT_EQ(GxG::mouse->_cursor->get_y(), 0);

    // A state switch clears the graphics no sprite uses; the cursor keeps its own pixels.
    GxG::bitmap->clearCache();
    EXPECT_FALSE(GxG::bitmap->checkCache(GameAssets::MOUSE_ICON)) << "no sprite is left holding the picture";
    const auto& pixels = GxG::mouse->_cursor->get_bitmapData();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->get_width(), 12);
    EXPECT_EQ(pixels->getPixel32(3, 3), 0xFFFF0000U);

    harness.root()->removeChild(game);
    game.reset();
    kit::Assets::reset();
    GxG::releaseStatics();
}
} // namespace
