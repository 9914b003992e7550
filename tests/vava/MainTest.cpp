#include "vava/Main.h"

#include "vava/states/TitleState.h"

#include "gx/GxG.h"
#include "gx/GxGame.h"

#include "kit/Lib.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
std::shared_ptr<vava::Main> mainOnStage(int stageWidth, int stageHeight, double zoom)
{
    // The title screen opens the master save: keep it out of the user's own data folder.
    static std::string saves = [] {
        std::string pattern = ::testing::TempDir() + "marrowick-main-XXXXXX";
        return std::string(mkdtemp(pattern.data()));
    }();
    setenv("XDG_DATA_HOME", saves.c_str(), 1);
    GxG::initStatics();
    kit::Lib::createStage(stageWidth, stageHeight, 60, 0x000000, 0, "test");
    auto main = std::make_shared<vava::Main>();
    main->zoom = zoom;
    kit::Lib::current()->addChild(main);
    return main;
}
} // namespace

TEST(Main, StartsTheFullHdGameOnTheTitleState)
{
    auto main = mainOnStage(1920, 1080, 1.0);
    ASSERT_NE(GxG::game, nullptr);
    EXPECT_EQ(GxG::game->get_parent(), main.get());
    EXPECT_EQ(GxG::width, 1920);
    EXPECT_EQ(GxG::height, 1080);
    EXPECT_EQ(GxG::updateFramerate, 60);
    EXPECT_EQ(GxG::drawFramerate, 60);
    ASSERT_NE(GxG::get_state(), nullptr);
    EXPECT_EQ(GxG::get_state()->classInfo(), &vava::TitleState::CLASS_INFO()) << "no splash first";
    EXPECT_FALSE(main->startFullscreen) << "the window opens as configured";
    EXPECT_TRUE(GxG::get_fullscreen()) << "on the first run the title screen goes full screen";
    EXPECT_FALSE(main->hasEventListener("addedToStage")) << "init unsubscribed itself";
    kit::Lib::current()->removeChild(main);
}

TEST(Main, ZoomMinusOneFitsTheGameToTheStage)
{
    const struct
    {
        int stageWidth, stageHeight;
        double zoom;
        int gameWidth, gameHeight;
    } CASES[] = {
        // 768 / 1080 is the smaller ratio; 1366 / 0.7111 = 1920.94 rounds up to 1921.
        {1366, 768, 768.0 / 1080, 1921, 1080},
        {1280, 720, 720.0 / 1080, 1920, 1080},
    };
    for (const auto& c : CASES)
    {
        auto main = mainOnStage(c.stageWidth, c.stageHeight, -1);
        EXPECT_NEAR(main->zoom, c.zoom, 1e-12) << c.stageWidth;
        EXPECT_EQ(main->gameWidth, c.gameWidth) << c.stageWidth;
        EXPECT_EQ(main->gameHeight, c.gameHeight) << c.stageWidth;
        EXPECT_EQ(GxG::initialWidth, c.gameWidth);
        EXPECT_NEAR(GxG::initialZoom, c.zoom, 1e-12);
        kit::Lib::current()->removeChild(main);
    }
}
