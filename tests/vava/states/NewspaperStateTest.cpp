#include "vava/states/NewspaperState.h"

#include "MapOverlayFixture.h"

#include "vava/entities/Newspaper.h"
#include "vava/states/EndState.h"

#include "gx/GxSprite.h"

using namespace vava;
using screenstest::MapOverlayTest;

namespace
{
class NewspaperStateTest : public MapOverlayTest
{
protected:
    /// The map after its first banner, with the newspaper of the day that has just ended open over it, as
    /// the map opens it (the day already counted up).
    NewspaperState& openPaper(int dayPlayed)
    {
        openMap();
        dismissBanner();
        Reg::curDay = dayPlayed;
        Reg::turnsTaken = 2 * dayPlayed;
        Reg::openedNewspaper = true;
        map().openSubState(std::make_shared<NewspaperState>());
        Reg::curDay = dayPlayed + 1;
        driver->step();
        return *innermost<NewspaperState>();
    }
};
} // namespace

TEST_F(NewspaperStateTest, DimsTheMapAndClosesForTheNextDay)
{
    auto& paper = openPaper(1);
    EXPECT_DOUBLE_EQ(paper.tweenDur, 0.4);
    EXPECT_DOUBLE_EQ(paper.bg->x, -200);
    EXPECT_DOUBLE_EQ(paper.bg->width, 2320);
    EXPECT_DOUBLE_EQ(paper.bg->height, 1480);
    run(0.5);
    EXPECT_DOUBLE_EQ(paper.bg->alpha, 0.7);
    EXPECT_FALSE(paper.tweeningOut);

    driver->pressKey(GxKey::ENTER);
    EXPECT_TRUE(paper.tweeningOut);
    driver->click(960, 540); // a second dismissal is ignored
    EXPECT_TRUE(Reg::openedNewspaper) << "until the close";
    ASSERT_TRUE(driver->runUntil([this] { return innermost<GameState>() != nullptr; }, 1));
    EXPECT_FALSE(Reg::openedNewspaper);
    EXPECT_NE(current<GameState>(), nullptr) << "back on the map, not the ending";
}

TEST_F(NewspaperStateTest, EarlyDismissalClosesWithoutThePageEverShowing)
{
    auto& paper = openPaper(2);
    const auto sheet = paper.newspaper->newspaperBg;
    driver->click(960, 540);
    EXPECT_TRUE(paper.tweeningOut) << "input counts from the first frame";
    ASSERT_TRUE(driver->runUntil([this] { return innermost<GameState>() != nullptr; }, 1));
    const double closedY = sheet->y;
    EXPECT_GE(closedY, 1080) << "the page never came into view";
    // The closed page's slide-in would run on for another half second; it must write nothing any more.
    run(1);
    EXPECT_DOUBLE_EQ(sheet->y, closedY);
}

TEST_F(NewspaperStateTest, AfterTheLastDayFadesToTheEnding)
{
    auto& paper = openPaper(7);
    run(0.5);
    const double bgAlpha = paper.bg->alpha;
    driver->pressKey(GxKey::SPACE);
    EXPECT_TRUE(paper.tweeningOut);
    run(0.4);
    EXPECT_LT(Reg::musicGameLayer01->get_volume(), 0.3) << "the music fades with the picture";
    EXPECT_DOUBLE_EQ(paper.bg->alpha, bgAlpha) << "no slide-out, no backdrop fade";
    ASSERT_TRUE(driver->runUntil([this] { return current<EndState>() != nullptr; }, 1));
    EXPECT_TRUE(Reg::openedNewspaper) << "the title screen clears it later";
}

TEST_F(NewspaperStateTest, DayFourHoldsInputWhileTheMusicChanges)
{
    auto& paper = openPaper(4);
    ASSERT_TRUE(paper.newspaper->musicTweening);
    driver->pressKey(GxKey::ENTER);
    driver->click(960, 540);
    EXPECT_FALSE(paper.tweeningOut);
    run(1);
    EXPECT_FALSE(paper.tweeningOut);
    // The sting's end is heard in real time, which a stepped clock does not wait for: stand in for it.
    paper.newspaper->playAltMusic();
    ASSERT_FALSE(paper.newspaper->musicTweening);
    driver->pressKey(GxKey::ENTER);
    EXPECT_TRUE(paper.tweeningOut);
}
