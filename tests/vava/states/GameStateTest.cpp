// The map screen on the real game object with a stepped clock: its opening, the stamps, the turn and day
// flow with its overlays, overlay requests that meet in one update, and the computer's turn.
#include "vava/states/GameState.h"

#include "support/GameDriver.h"

#include "vava/Reg.h"
#include "vava/entities/Decoration.h"
#include "vava/entities/Region.h"
#include "vava/entities/hud/PigsHud.h"
#include "vava/entities/hud/Pin.h"
#include "vava/entities/hud/RegionLabel.h"
#include "vava/states/NewspaperState.h"
#include "vava/states/PausedState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/states/StoryState.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/input/keyboard/GxKey.h"
#include "gx/math/GxPoint.h"

#include "kit/BitmapData.h"
#include "kit/Stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
using vava::GameState;
using vava::Reg;

// Each test starts on the map after one frame of its opening, in a single-player game with the
// Vava as player one. Tests that need the map itself call playOpening() first. The random source
// is static, so it is set before the driver builds the state and cleared again afterwards.
class MapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reg::resetForTests();
        Reg::playerOne = "Vava";
        Reg::playerTwo = "Pigs";
        Reg::singlePlayer = true;
        Reg::soundVolume = 0;
        Reg::musicVolume = 0;
        // A fixed order for the computer: always the key at the front of what is left.
        GameState::random = [] { return 0.0; };
        driver = std::make_unique<support::GameDriver>(&GameState::CLASS_INFO());
        driver->step();
    }
    void TearDown() override
    {
        // The game is destroyed first, while its random source and settings still stand.
        driver.reset();
        GameState::random = nullptr;
        Reg::resetForTests();
    }

    // Casting to a reference throws if another kind of state is current, so a test that has lost
    // the map stops at once instead of reading a wrong object.
    GameState& map() { return dynamic_cast<GameState&>(*GxG::get_state()); }
    // Looks only at the innermost state and gives null when that is not a T. It serves both as the
    // question whether an overlay is on top and as access to it, so a pointer from it should not
    // be kept past the overlay's closing.
    template <typename T> T* open() { return dynamic_cast<T*>(driver->innermost()); }

    /// The opening up to the first turn banner, then the banner dismissed.
    void playOpening()
    {
        ASSERT_TRUE(driver->runUntil([&] { return open<vava::PlayerTurnState>() != nullptr; }, 4));
        dismissBanner();
    }
    void dismissBanner()
    {
        // ENTER is held back until the banner has stopped moving, and the helper returns only when
        // the map is innermost again. Callers can therefore go on with the map in the very next
        // frame.
        ASSERT_TRUE(driver->runUntil([&] { return open<vava::PlayerTurnState>() && !open<vava::PlayerTurnState>()->tweening; }, 2));
        driver->pressKey(GxKey::ENTER);
        ASSERT_TRUE(driver->runUntil([&] { return driver->innermost() == &map(); }, 2));
    }
    /// What a story screen does when its turn is complete.
    void completeTurn()
    {
        // The map acts on this flag in its next update, so callers step the driver afterwards. The
        // side's pick has to be in its list beforehand, because the same update places the stamp
        // on it.
        Reg::switchPlayer = true;
        map().deactivateRegions();
    }

    std::unique_ptr<support::GameDriver> driver;
};

TEST_F(MapTest, OpeningCoversTheScreenThenBringsInTheRegionsAndTheFirstBanner)
{
    GameState& m = map();
    ASSERT_NE(m.transitionSprite, nullptr);
    EXPECT_EQ(m.transitionSprite->x, -200);
    EXPECT_EQ(m.transitionSprite->y, -200);
    // Starting at -200 with 400 extra pixels, the cover reaches 200 pixels past the screen on
    // every side.
    EXPECT_EQ(m.transitionSprite->width, 1920 + 400);
    EXPECT_EQ(m.transitionSprite->height, 1080 + 400);
    EXPECT_GT(m.transitionSprite->alpha, 0.99) << "black on the first frame";
    for (const auto& region : m.allRegions())
    {
        EXPECT_FALSE(region->active) << region->regionEnum << ": no picking during the opening";
        // Marrowick is the one region opaque from the start; it waits above the screen at y -535
        // instead of being faded out.
        EXPECT_EQ(region->alpha, region == m.marrowick ? 1.0 : 0.0) << region->regionEnum;
    }
    EXPECT_EQ(m.marrowick->y, -535);
    EXPECT_TRUE(m.transitioning);

    // At 1 s the first three regions (0.75, 0.85, 0.95 s) have popped in, the fourth (1.05 s) has not.
    driver->runUntil([] { return false; }, 1.0 - driver->seconds());
    EXPECT_EQ(m.badSide->alpha, 1.0);
    EXPECT_EQ(m.barn->alpha, 1.0);
    EXPECT_EQ(m.cityHall->alpha, 1.0);
    EXPECT_EQ(m.culinaryInstitute->alpha, 0.0);
    EXPECT_EQ(m.marrowick->y, -535) << "the paw brings it down from 1.45 s";

    // The paw leaves at 2.3 s and is gone at 3.05 s; only then the stamps and the banner.
    driver->runUntil([] { return false; }, 3.0 - driver->seconds());
    EXPECT_EQ(m.marrowick->y, 615);
    EXPECT_TRUE(m.transitioning);
    EXPECT_EQ(driver->innermost(), &m);
    EXPECT_FALSE(m.vavaIcon->visible);
    driver->runUntil([] { return false; }, 0.1);
    EXPECT_FALSE(m.transitioning);
    ASSERT_NE(open<vava::PlayerTurnState>(), nullptr);
    EXPECT_EQ(open<vava::PlayerTurnState>()->character, "Vava");
    EXPECT_TRUE(m.vavaIcon->visible);
    // The stamps start on the points of Marrowick for the Vava and Neighborhood for the Pigs, the
    // same homes putIconBack() returns them to.
    EXPECT_EQ(m.vavaIcon->x, 725);
    EXPECT_EQ(m.vavaIcon->y, 840);
    EXPECT_EQ(m.pigsIcon->x, 1465);
    EXPECT_EQ(m.pigsIcon->y, 270);
    for (const auto& region : m.allRegions())
        EXPECT_FALSE(region->active) << region->regionEnum << ": still off under the banner";

    dismissBanner();
    for (const auto& region : m.allRegions())
        EXPECT_TRUE(region->active) << region->regionEnum;
}

TEST_F(MapTest, PauseKeysWaitForTheOpeningAndThenOpenThePauseScreen)
{
    for (const std::int32_t key : {GxKey::P, GxKey::ESCAPE})
    {
        driver->pressKey(key);
        EXPECT_EQ(driver->innermost(), &map()) << "no pause during the opening";
        EXPECT_FALSE(Reg::paused);
    }
    playOpening();
    for (const std::int32_t key : {GxKey::P, GxKey::ESCAPE})
    {
        driver->pressKey(key);
        ASSERT_NE(open<vava::PausedState>(), nullptr) << key;
        EXPECT_TRUE(Reg::paused);
        // The pause screen gets half a second to settle before it is closed directly. Two more
        // frames pass before the map is expected back on top with the flag cleared.
        driver->step(30);
        open<vava::PausedState>()->close();
        driver->step(2);
        EXPECT_EQ(driver->innermost(), &map());
        EXPECT_FALSE(Reg::paused);
    }
}

TEST_F(MapTest, RegionPointsAreTheStampPointsOfTheNineKeys)
{
    // Keys must match exactly: a lower-case first letter, a trailing blank, an empty key and no
    // key at all each give a null pointer. The zeros in those rows are never compared.
    const struct
    {
        std::optional<std::string> key;
        bool known;
        double x, y;
    } CASES[] = {
        {"BadSide", true, 1385, 650},       {"Barn", true, 425, 375},      {"CityHall", true, 1165, 395},
        {"CulinaryInstitute", true, 985, 125}, {"GroceryStore", true, 810, 430}, {"Lake", true, 250, 460},
        {"Neighborhood", true, 1465, 270},  {"WitchsHut", true, 270, 860}, {"Marrowick", true, 725, 840},
        {"marrowick", false, 0, 0},         {"Lake ", false, 0, 0},        {"", false, 0, 0},
        {std::nullopt, false, 0, 0},
    };
    for (const auto& c : CASES)
    {
        const GxPoint* point = GameState::getRegionPoint(c.key);
        ASSERT_EQ(point != nullptr, c.known) << c.key.value_or("<none>");
        if (point != nullptr)
        {
            EXPECT_EQ(point->x, c.x) << *c.key;
            EXPECT_EQ(point->y, c.y) << *c.key;
        }
    }
}

TEST_F(MapTest, StampsShiftOnlyOnAnExactMatchAndTheCurrentSideIsDrawnBelow)
{
    playOpening();
    GameState& m = map();
    // Members are drawn in list order, so a smaller index means drawn further below.
    const auto slot = [&](const std::shared_ptr<GxSprite>& icon) {
        return std::find(m.members.begin(), m.members.end(), icon) - m.members.begin();
    };
    // The lower of the two slots is noted once. The stamps may trade places between these two
    // slots but must not move past any other member.
    const auto firstSlot = std::min(slot(m.vavaIcon), slot(m.pigsIcon));
    // The rows build on one another, since each starts from the positions the last one left. In
    // the first, the Vava's stamp stands exactly on Marrowick's 725, 840, so the Pigs' lands at
    // 765, 880. In the fourth, the Pigs' stands at 290, 500 and not on the Lake's 250, 460, so the
    // Vava's stamp is not shifted.
    const struct
    {
        std::string curPlayer, side, key;
        double x, y;
    } STEPS[] = {
        // The Pigs onto the Vava's restaurant: shifted by 40.
        {"Vava", "Pigs", "Marrowick", 765, 880},
        // The Vava onto the Lake, the Pigs follow: shifted; then the Vava back onto the Lake: the Pigs stand
        // shifted, so no exact match and no shift.
        {"Vava", "Vava", "Lake", 250, 460},
        {"Pigs", "Pigs", "Lake", 290, 500},
        {"Pigs", "Vava", "Lake", 250, 460},
        // An unknown region leaves the stamp where it stood.
        {"Pigs", "Pigs", "Nowhere", 290, 500},
    };
    for (const auto& s : STEPS)
    {
        Reg::curPlayer = s.curPlayer;
        m.displayIcon(s.side, s.key);
        const auto& icon = s.side == "Vava" ? m.vavaIcon : m.pigsIcon;
        EXPECT_EQ(icon->x, s.x) << s.side << " on " << s.key;
        EXPECT_EQ(icon->y, s.y) << s.side << " on " << s.key;
        const auto& below = s.curPlayer == "Vava" ? m.vavaIcon : m.pigsIcon;
        const auto& above = s.curPlayer == "Vava" ? m.pigsIcon : m.vavaIcon;
        EXPECT_EQ(slot(below), firstSlot) << "the current side's stamp takes the lower slot";
        EXPECT_EQ(slot(above), firstSlot + 1);
    }
}

TEST_F(MapTest, PutIconBackUndoesTheDaysPickAndReturnsTheStamp)
{
    playOpening();
    GameState& m = map();
    // With three picks on day 3, the last one is dropped and the stamp goes to the pick before it:
    // Barn, at 425, 375. On day 1 there is no earlier pick and the stamp goes home. The last row
    // has an empty list, which must stay empty.
    const struct
    {
        std::string side;
        std::int32_t day;
        std::vector<std::string> picks;
        std::vector<std::string> left;
        double x, y;
    } CASES[] = {
        {"Vava", 1, {"Lake"}, {}, 725, 840},
        {"Pigs", 1, {"Lake"}, {}, 1465, 270},
        {"Vava", 3, {"Lake", "Barn", "CityHall"}, {"Lake", "Barn"}, 425, 375},
        // Day 1 with nothing picked: home all the same.
        {"Pigs", 1, {}, {}, 1465, 270},
    };
    for (const auto& c : CASES)
    {
        Reg::curPlayer = c.side;
        Reg::curDay = c.day;
        // A reference to the shared list, so the check after the call reads what putIconBack()
        // really changed and not a copy.
        auto& list = c.side == "Vava" ? Reg::vavaChoices : Reg::pigsChoices;
        list = c.picks;
        // The other stamp far away, so no shift applies.
        (c.side == "Vava" ? m.pigsIcon : m.vavaIcon)->set_x(-500);
        // The call works on the current side and day set above; it takes neither as an argument.
        m.putIconBack();
        EXPECT_EQ(list, c.left) << c.side << " day " << c.day;
        const auto& icon = c.side == "Vava" ? m.vavaIcon : m.pigsIcon;
        EXPECT_EQ(icon->x, c.x) << c.side << " day " << c.day;
        EXPECT_EQ(icon->y, c.y) << c.side << " day " << c.day;
    }
}

TEST_F(MapTest, TwoPlayerTurnsMakeADayAndTheNewspaperCountsIt)
{
    Reg::singlePlayer = false;
    playOpening();
    GameState& m = map();

    Reg::vavaChoices = {"Lake"};
    completeTurn();
    // The first frame hands over the turn, moves the stamp and asks for the banner through
    // introPlayer. The banner itself is on top only after the second frame, which is why two steps
    // are taken and checked apart.
    driver->step();
    EXPECT_EQ(Reg::curPlayer, "Pigs");
    EXPECT_EQ(Reg::turnsTaken, 1);
    EXPECT_TRUE(Reg::playerTwoTurn);
    EXPECT_EQ(Reg::curDay, 1);
    EXPECT_FALSE(m.moveCpuIcon) << "no computer in a two-player game";
    EXPECT_EQ(m.vavaIcon->x, 250) << "the Vava's stamp on its pick of the day";
    EXPECT_TRUE(Reg::introPlayer);
    driver->step();
    ASSERT_NE(open<vava::PlayerTurnState>(), nullptr);
    EXPECT_EQ(open<vava::PlayerTurnState>()->character, "Pigs");
    dismissBanner();

    Reg::pigsChoices = {"Barn"};
    completeTurn();
    driver->step();
    // The second turn completes the day: the count of turns goes to 2, the day moves on to 2 and
    // player one is up again. Here the newspaper is open after a single frame, with no banner in
    // between.
    EXPECT_EQ(Reg::turnsTaken, 2);
    EXPECT_FALSE(Reg::playerTwoTurn);
    EXPECT_EQ(Reg::curDay, 2);
    EXPECT_EQ(Reg::curPlayer, "Vava") << "every day starts with player one";
    EXPECT_TRUE(Reg::openedNewspaper);
    ASSERT_NE(open<vava::NewspaperState>(), nullptr);
    EXPECT_EQ(m.pigsIcon->x, 425);
}

TEST_F(MapTest, APauseKeyNeverOvertakesAStoryScreenOrANewspaper)
{
    playOpening();
    GameState& m = map();

    // A region click and P in one frame: the story screen opens and nothing is paused.
    const auto& lake = m.lake;
    const double x = lake->x + lake->width / 2;
    const double y = lake->y + lake->height / 2;
    driver->moveMouse(x, y);
    // The press gets a frame of its own. The release and the P key are then queued together, so
    // the next step delivers both in one update, and that is the clash under test.
    driver->queueButton(x, y, true);
    driver->step();
    driver->queueButton(x, y, false);
    driver->queueKey(GxKey::P, true);
    driver->step();
    driver->keyUp(GxKey::P);
    auto* story = open<vava::StoryState>();
    ASSERT_NE(story, nullptr) << "the click's story screen opened";
    EXPECT_FALSE(Reg::paused);
    // The map holds the story screen only weakly. After the closing the handle must have expired,
    // so nothing else may keep the screen alive either.
    EXPECT_EQ(m.storyState.lock().get(), story);
    EXPECT_EQ(Reg::vavaChoices, std::vector<std::string>{"Lake"});
    story->close();
    driver->step(2);
    // The raw story pointer is not used from here on, since the screen it pointed to is gone.
    EXPECT_TRUE(m.storyState.expired()) << "no handle to the closed story screen";

    // The end of a day and P in one frame: the newspaper opens.
    Reg::curPlayer = "Pigs";
    // One turn already taken makes the coming switch the end of the day, which calls for the
    // newspaper and not for a banner.
    Reg::turnsTaken = 1;
    Reg::pigsChoices = {"Barn"};
    Reg::switchPlayer = true;
    driver->keyDown(GxKey::P);
    driver->step();
    ASSERT_NE(open<vava::NewspaperState>(), nullptr);
    EXPECT_FALSE(Reg::paused);
    driver->keyUp(GxKey::P);
}

TEST_F(MapTest, AStalePauseFlagDoesNotFreezeTheMap)
{
    playOpening();
    // The flag is raised by hand with no pause screen open, so no closing overlay will ever lower
    // it. The map has to clear it by itself and still carry out the waiting turn switch.
    Reg::paused = true;
    Reg::vavaChoices = {"Lake"};
    completeTurn();
    driver->step(2);
    EXPECT_FALSE(Reg::paused);
    EXPECT_EQ(Reg::turnsTaken, 1) << "the map went on";
}

TEST_F(MapTest, TheComputerHopsOverThreeRegionsAndPicksTheThird)
{
    playOpening();
    GameState& m = map();
    Reg::vavaChoices = {"Marrowick"};
    completeTurn();
    driver->step();
    EXPECT_TRUE(m.moveCpuIcon);
    EXPECT_TRUE(m.pickingForCpu) << "armed in the update that handed over the turn";
    // A random source of 0 always takes the first key left, so the shuffle keeps the region order, and the
    // hops take from the back: Marrowick, WitchsHut, Neighborhood.
    EXPECT_EQ(m.regions, GameState::regionKeys());
    driver->step();
    ASSERT_NE(open<vava::PlayerTurnState>(), nullptr);
    EXPECT_EQ(open<vava::PlayerTurnState>()->character, "Pigs");
    dismissBanner();
    // The computer's timer is held while the banner is open, so the hop times are counted from its
    // dismissal.
    const double bannerGone = driver->seconds();

    // Clicks are ignored on the computer's turn.
    driver->click(m.lake->x + m.lake->width / 2, m.lake->y + m.lake->height / 2);
    EXPECT_TRUE(Reg::pigsChoices.empty());

    std::vector<std::pair<double, std::string>> hops;
    std::int32_t seen = 0;
    ASSERT_TRUE(driver->runUntil(
        [&] {
            // A hop is noted when the counter changes. The counter falls back to 0 when the
            // picking is over, and the second condition keeps that fall from being taken for a
            // fourth hop.
            if (m.moveCpuIconCnt != seen && m.moveCpuIconCnt > 0)
            {
                seen = m.moveCpuIconCnt;
                hops.emplace_back(driver->seconds() - bannerGone, m.cpuRegion.value_or(""));
            }
            return open<vava::StoryState>() != nullptr;
        },
        8));
    const double storyAt = driver->seconds() - bannerGone;
    // A fatal check, because the lines below index three entries.
    ASSERT_EQ(hops.size(), 3U);
    EXPECT_EQ(hops[0].second, "Marrowick");
    EXPECT_EQ(hops[1].second, "WitchsHut");
    EXPECT_EQ(hops[2].second, "Neighborhood");
    // The timer starts at 0.75: the first hop after 0.5 s, then every 1.25 s; the story 1.25 s after the last.
    // One frame of slack for the dismissal frames counted above.
    EXPECT_NEAR(hops[0].first, 0.5, 2.5 / 60);
    // The distance between two hops does not depend on when the banner went, so it is held to a
    // tighter slack than the first hop.
    EXPECT_NEAR(hops[1].first - hops[0].first, 1.25, 1.5 / 60);
    EXPECT_NEAR(hops[2].first - hops[1].first, 1.25, 1.5 / 60);
    EXPECT_NEAR(storyAt - hops[2].first, 1.25, 2.5 / 60);
    EXPECT_EQ(Reg::pigsChoices, std::vector<std::string>{"Neighborhood"}) << "the computer plays the Pigs";
    EXPECT_TRUE(Reg::vavaChoices == std::vector<std::string>{"Marrowick"});
    EXPECT_TRUE(open<vava::StoryState>()->cpuTurn);
    EXPECT_FALSE(m.pickingForCpu);
    EXPECT_FALSE(m.moveCpuIcon);
    EXPECT_EQ(m.moveCpuIconCnt, 0);
    // The Pigs' stamp went to the Neighborhood, where it already stood: its own point, no other stamp there.
    EXPECT_EQ(m.pigsIcon->x, 1465);
    EXPECT_EQ(m.pigsIcon->y, 270);
}

TEST_F(MapTest, TheComputersHopLandsBesideTheOtherStamp)
{
    playOpening();
    GameState& m = map();
    Reg::curPlayer = "Pigs";
    // The Vava's stamp is set by hand exactly on the Lake's point of 250, 460. The computer's hop
    // must then end 40 pixels further right and down, as a placement through displayIcon() would.
    m.vavaIcon->set_x(250);
    m.vavaIcon->set_y(460);
    m.moveCpuRegion(std::string("Lake"));
    // Fifty frames, about 0.83 s, give the moving stamp time to arrive.
    driver->step(50);
    EXPECT_EQ(m.pigsIcon->x, 290);
    EXPECT_EQ(m.pigsIcon->y, 500);
}

TEST_F(MapTest, PausingDuringTheHopsHoldsThemBack)
{
    playOpening();
    GameState& m = map();
    Reg::vavaChoices = {"Marrowick"};
    completeTurn();
    driver->step(2);
    dismissBanner();
    driver->pressKey(GxKey::P);
    ASSERT_NE(open<vava::PausedState>(), nullptr);
    // Undisturbed, the hops and the story would take 0.5 + 3 x 1.25 = 4.25 s. Five seconds of
    // pause would therefore have shown them all if the timer had kept running.
    driver->step(5 * 60);
    EXPECT_EQ(m.moveCpuIconCnt, 0) << "no hop while paused";
    open<vava::PausedState>()->close();
    // The limit of 6 s leaves room for the full 4.25 s after the pause ends.
    ASSERT_TRUE(driver->runUntil([&] { return open<vava::StoryState>() != nullptr; }, 6));
    EXPECT_EQ(Reg::pigsChoices.size(), 1U);
}

// Runs without the fixture and its driver, so the test has to clear the static random source
// itself; otherwise it would carry over into later tests.
TEST(MapShuffle, EveryComputerTurnDrawsFromAllNineRegions)
{
    auto owner = std::make_shared<GameState>();
    GameState& state = *owner;
    std::vector<double> draws{0.99, 0.5, 0.0, 0.3, 0.999999, 0.1, 0.7, 0.2, 0.4};
    std::size_t next = 0;
    // The source reads local variables by reference and starts over at the end of the list, so a
    // shuffle may draw as often as it likes. It must not outlive this test.
    GameState::random = [&] { return draws[next++ % draws.size()]; };
    for (int turn = 0; turn < 3; ++turn)
    {
        state.shuffleRegions();
        // Nine different names among nine entries mean that no region is missing or doubled, even
        // though each shuffle follows on an earlier one.
        EXPECT_EQ(std::set<std::string>(state.regions.begin(), state.regions.end()).size(), 9U);
        EXPECT_EQ(state.regions.size(), 9U);
    }
    // By hand: n=9, 0.99 -> index 8 "Marrowick"; n=8, 0.5 -> 4 "GroceryStore"; n=7, 0 -> "BadSide".
    next = 0;
    // The draws start from the front again, so the order can be worked out by hand. Each draw is
    // multiplied by the number of keys left and rounded down: 0.99 x 9 = 8.91 gives 8, and 0.5 x 8
    // gives 4.
    state.shuffleRegions();
    EXPECT_EQ(state.regions[0], "Marrowick");
    EXPECT_EQ(state.regions[1], "GroceryStore");
    EXPECT_EQ(state.regions[2], "BadSide");
    // A source that misbehaves with 1.0 still gives a valid order.
    GameState::random = [] { return 1.0; };
    // A draw of 1.0 times 9 would be index 9, one past the last key, so the shuffle has to keep
    // the index within the list.
    state.shuffleRegions();
    EXPECT_EQ(state.regions.size(), 9U);
    GameState::random = nullptr;
}
} // namespace

namespace
{
/// Rows of a label's picture that hold its cream letters, times its scale: the height its letters are drawn at.
double letterHeight(const vava::RegionLabel& label)
{
    const auto pixels = label.get_pixels();
    // The start values lie outside the picture on opposite sides, so the first cream row replaces
    // both. A picture without any cream gives a negative height, which fails the comparison with
    // the median.
    int top = pixels->get_height(), bottom = -1;
    for (int y = 0; y < pixels->get_height(); ++y)
        for (int x = 0; x < pixels->get_width(); ++x)
        {
            const std::uint32_t argb = pixels->getPixel32(x, y);
            // The pixel is read as alpha, red, green and blue from the top byte down. Only fully
            // opaque pixels count, which leaves out the soft edges of the letters.
            const bool cream = (argb >> 24) == 0xFF && ((argb >> 16) & 0xFF) >= 0xF0 && ((argb >> 8) & 0xFF) >= 0xE4 &&
                               (argb & 0xFF) >= 0xC8;
            if (cream)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    // Both end rows belong to the letters, hence the added 1. Rows 10 to 49 at a scale of 0.5 give
    // 40 x 0.5 = 20.
    return (bottom - top + 1) * label.scale->y;
}
} // namespace

TEST_F(MapTest, EveryHoverLabelIsWholeAndReadableAboveThePicturesAndStamps)
{
    playOpening();
    // Collected over the whole loop, because the letter sizes can be compared only once every
    // label has been measured.
    std::vector<std::pair<std::string, double>> heights;
    for (const auto& region : map().allRegions())
    {
        SCOPED_TRACE(region->regionEnum);
        vava::RegionLabel& label = *region->regionLabel;
        // Drawn by the map after every region, pin, stamp, decoration and panel.
        EXPECT_FALSE(region->drawsLabel);
        const auto& members = map().members;
        // A member that is not in the list gets the list's size as its index, so a picture missing
        // from the map fails the comparison below instead of passing unnoticed.
        const auto at = [&](const std::shared_ptr<GxBasic>& member)
        { return std::find(members.begin(), members.end(), member) - members.begin(); };
        const auto labels = at(map().regionLabels);
        for (const std::shared_ptr<GxBasic>& below :
             {std::shared_ptr<GxBasic>(region), std::shared_ptr<GxBasic>(map().vavaIcon),
              std::shared_ptr<GxBasic>(map().pigsIcon), std::shared_ptr<GxBasic>(map().wheat),
              std::shared_ptr<GxBasic>(map().pigsHud)})
            EXPECT_LT(at(below), labels);

        // Both stamps on the region, then the pointer on a point of it that no other region or pin takes.
        map().displayIcon("Vava", region->regionEnum);
        // Placing both on one region puts them side by side, 40 pixels apart, so they cover as
        // much of the surroundings as they can in play.
        map().displayIcon("Pigs", region->regionEnum);
        std::optional<std::pair<int, int>> spot;
        GxPoint point;
        // The region is searched on a grid of 6 pixels. Both loops test spot, so the first point
        // found ends the whole search.
        for (int y = static_cast<int>(region->y); !spot && y < region->y + region->get_height(); y += 6)
            for (int x = static_cast<int>(region->x); !spot && x < region->x + region->get_width(); x += 6)
            {
                point.set(x, y);
                // The pointer's picture, drawn last, must not lie on the label.
                const bool onLabel = x > label.x - 60 && x < label.x + label.get_width() * label.scale->x + 10 &&
                                     y > label.y - 60 && y < label.y + label.get_height() * label.scale->y + 10;
                // A point near the label is passed over even if it hovers the region: the
                // pointer's picture would hide label pixels and be counted as a cover. The margin
                // is 60 pixels to the left and above but only 10 on the other sides.
                if (onLabel || !region->checkHover(point))
                    continue;
                bool alone = true;
                // Pins count as well as regions, because a point on another region's pin would
                // bring up that region's label instead.
                for (const auto& other : map().allRegions())
                    if (other != region && (other->checkHover(point) || other->pin->pixelsOverlapPoint(&point)))
                        alone = false;
                if (alone)
                    spot = std::pair{x, y};
            }
        ASSERT_TRUE(spot.has_value());
        driver->moveMouse(spot->first, spot->second);
        ASSERT_TRUE(driver->runUntil(
            [&]
            {
                // A label still fading out from the previous round could lie over the one being
                // measured, so all others have to be gone first.
                for (const auto& other : map().allRegions())
                    if (other != region && other->regionLabel->alpha != 0)
                        return false;
                // Full opacity makes the screen colours comparable with the picture, and an ended
                // tween means the position and scale used below no longer change.
                return label.alpha == 1 && !label.tweening;
            },
            2));

        // Every solid pixel of the label, where its picture is even around it, shows on the screen as it is.
        driver->harness().stage().render();
        // The pixels are read after an explicit render, so they show the label in the state just
        // waited for.
        const std::vector<std::uint32_t> screen = driver->harness().pixels();
        const auto picture = label.get_pixels();
        int checked = 0, covered = 0;
        // The outermost rows and columns are left out because the test below reads the eight
        // neighbours of each pixel.
        for (int v = 1; v + 1 < picture->get_height(); ++v)
            for (int u = 1; u + 1 < picture->get_width(); ++u)
            {
                const std::uint32_t argb = picture->getPixel32(u, v);
                // A pixel is used only if it is opaque and all its neighbours have the same
                // colour. Near an edge, scaling may blend colours, and the difference would look
                // like a cover.
                bool even = (argb >> 24) == 0xFF;
                for (int dv = -1; even && dv <= 1; ++dv)
                    for (int du = -1; even && du <= 1; ++du)
                        even = picture->getPixel32(u + du, v + dv) == argb;
                if (!even)
                    continue;
                // Follows the sprite's own placement: the offset is taken off the position and the
                // scale works around the origin. The 0.5 aims at the middle of the pixel. With x
                // 100, offset 0, origin 50 and scale 0.5, u = 10 gives 150 - 19.75 = 130.25, so
                // column 130.
                const int sx = static_cast<int>(std::floor(label.x - label.offset->x + label.origin->x +
                                                           (u + 0.5 - label.origin->x) * label.scale->x));
                const int sy = static_cast<int>(std::floor(label.y - label.offset->y + label.origin->y +
                                                           (v + 0.5 - label.origin->y) * label.scale->y));
                // Parts of a label beyond the screen are not counted, and the check also keeps the
                // index below within the pixel array.
                if (sx < 0 || sy < 0 || sx >= 1920 || sy >= 1080)
                    continue;
                // The screen is stored row by row, 1920 pixels each: column 130 of row 2 is entry
                // 3970.
                const std::uint32_t shown = screen[static_cast<std::size_t>(sy) * 1920 + static_cast<std::size_t>(sx)];
                ++checked;
                // Blue, green and red are compared one by one, with up to 12 of 255 allowed for
                // rounding in the drawing. The first channel that is off ends the loop, so a pixel
                // is counted once at most.
                for (int shift : {0, 8, 16})
                    if (std::abs(static_cast<int>((shown >> shift) & 0xFF) - static_cast<int>((argb >> shift) & 0xFF)) >
                        12)
                    {
                        ++covered;
                        break;
                    }
            }
        // Without enough pixels checked, the limit on covered ones would mean nothing: with none
        // checked, none could be covered.
        ASSERT_GT(checked, 1000);
        // One in a hundred may differ; of 5000 checked pixels, that is 50.
        EXPECT_LE(covered, checked / 100) << covered << " of " << checked << " label pixels are covered";
        heights.emplace_back(region->regionEnum, letterHeight(label));
    }
    std::vector<double> sorted;
    for (const auto& [key, height] : heights)
        sorted.push_back(height);
    std::sort(sorted.begin(), sorted.end());
    // With nine labels this is the fifth height. The median is used because one label with odd
    // letters would pull an average towards itself.
    const double median = sorted[sorted.size() / 2];
    for (const auto& [key, height] : heights)
    {
        // With a median of 40, letters may be drawn between 32 and 50 pixels high.
        EXPECT_GE(height, 0.8 * median) << key << " letters against the others'";
        EXPECT_LE(height, 1.25 * median) << key << " letters against the others'";
    }
}
