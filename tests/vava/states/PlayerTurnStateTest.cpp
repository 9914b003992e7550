/*
 * Checks the turn banner shown over the map: its slide in and out, when it takes input, which
 * words it picks and how its text sits on the picture. Some tests open the map with the banner on
 * top, let 0.6 seconds pass for the slide and read the positions at rest. Others dismiss that
 * first banner and construct more by hand, reading their texts straight after construction. Reg
 * and the driver are shared state, so loops that open a map on each pass reset both at the end of
 * the pass.
 */
#include "vava/states/PlayerTurnState.h"

#include "MapOverlayFixture.h"

#include "gx/GxSprite.h"
#include "gx/text/GxText.h"

#include "kit/TextField.h"

using namespace vava;
using screenstest::MapOverlayTest;

namespace
{
class PlayerTurnStateTest : public MapOverlayTest
{
protected:
    // Dereferences without a check, so call it only while the banner is the innermost state; once
    // it has been dismissed, GameState takes that place.
    PlayerTurnState& banner() { return *innermost<PlayerTurnState>(); }

    // The x of the four parts at one end of the slide. They move as one block, so start and rest
    // differ by the same 1920 in every field.
    struct Layout
    {
        double banner, picture, headline, message;
    };
    static void expectAt(PlayerTurnState& b, const Layout& at, const char* label)
    {
        EXPECT_DOUBLE_EQ(b.banner->x, at.banner) << label;
        EXPECT_DOUBLE_EQ(b.pigVava->x, at.picture) << label;
        EXPECT_DOUBLE_EQ(b.nowPlay->x, at.headline) << label;
        EXPECT_DOUBLE_EQ(b.msg->x, at.message) << label;
    }
};
} // namespace

TEST_F(PlayerTurnStateTest, SlidesInFromTheSidesEdgeAndOutAgain)
{
    // The sign of the shift gives the edge: the Vava's picture goes from 3020 to 1100, entering
    // from the right, and the Pigs' from -1760 to 160, entering from the left.
    const struct
    {
        const char* side;
        Layout start, rest;
        double pictureY;
        const char* headline;
        const char* jingle;
    } CASES[] = {
        {"Vava",
         {1920, 3020, 2270, 2740},
         {0, 1100, 350, 820},
         240,
         PlayerTurnState::NOW_PLAY_VAVA_TXT,
         PlayerTurnState::SND_VAVA},
        {"Pigs",
         {-1920, -1760, -1070, -600},
         {0, 160, 850, 1320},
         180,
         PlayerTurnState::NOW_PLAY_PIGS_TXT,
         PlayerTurnState::SND_PIGS},
    };
    for (const auto& c : CASES)
    {
        openMap(c.side);
        auto& b = banner();
        EXPECT_EQ(b.character, c.side);
        // Compared exactly, so this has to come before any time is run.
        expectAt(b, c.start, c.side);
        EXPECT_TRUE(regionsInactive()) << c.side;
        EXPECT_EQ(b.nowPlay->get_text(), c.headline);
        EXPECT_DOUBLE_EQ(b.pigVava->y, c.pictureY);
        EXPECT_DOUBLE_EQ(b.banner->y, 310);
        EXPECT_DOUBLE_EQ(b.nowPlay->y, 490);
        EXPECT_DOUBLE_EQ(b.msg->y, 570);
        EXPECT_EQ(played(c.jingle), 1) << c.side;
        EXPECT_DOUBLE_EQ(lastVolume(c.jingle), 1);
        run(0.6);
        expectAt(b, c.rest, c.side);
        EXPECT_FALSE(b.tweening);

        // Changed after the jingle has played at 1, so the closing sound must use the new setting:
        // 30 becomes 0.3.
        Reg::soundVolume = 30;
        // Held separately so that the final positions can still be read once the state has closed;
        // b must not be used by then.
        const auto kept = b.banner;
        const auto keptPicture = b.pigVava;
        driver->pressKey(GxKey::SPACE);
        EXPECT_TRUE(b.tweening);
        EXPECT_EQ(played(PlayerTurnState::SND_BACK), 1);
        EXPECT_DOUBLE_EQ(lastVolume(PlayerTurnState::SND_BACK), 0.3);
        EXPECT_TRUE(driver->runUntil([this] { return innermost<GameState>() != nullptr; }, 0.6)) << c.side;
        EXPECT_DOUBLE_EQ(kept->x, c.start.banner) << c.side;
        EXPECT_DOUBLE_EQ(keptPicture->x, c.start.picture) << c.side;
        EXPECT_TRUE(regionsActive()) << c.side;
        Reg::resetForTests();
        driver.reset();
    }
}

TEST_F(PlayerTurnStateTest, TakesNoInputWhileSliding)
{
    openMap();
    auto& b = banner();
    ASSERT_TRUE(b.tweening);
    driver->pressKey(GxKey::ENTER);
    driver->click(960, 540);
    run(0.6);
    // Had the key or click been kept until the slide ended, a dismissal would have started and
    // tweening would be true again.
    EXPECT_FALSE(b.tweening) << "the early input was not remembered";
    EXPECT_EQ(innermost<PlayerTurnState>(), &b);

    // A held button does nothing; its release anywhere dismisses the banner.
    driver->queueButton(100, 100, true);
    driver->step(3);
    EXPECT_FALSE(b.tweening);
    driver->queueButton(100, 100, false);
    driver->step();
    EXPECT_TRUE(b.tweening);
    // Counted after the release, so it already includes the sound of the dismissal under way.
    const int backs = played(PlayerTurnState::SND_BACK);
    driver->pressKey(GxKey::ENTER);
    EXPECT_EQ(played(PlayerTurnState::SND_BACK), backs) << "a second dismissal cannot start";
}

TEST_F(PlayerTurnStateTest, MessageNamesTheHumanOnTurn)
{
    openMap();
    dismissBanner();
    // With one player the side makes no difference: the first two rows expect the same text, and
    // only playerTwoTurn empties it.
    const struct
    {
        const char* label;
        bool single, playerTwoTurn;
        const char* side;
        const char* message;
    } CASES[] = {
        {"one player, the human's turn", true, false, "Vava", PlayerTurnState::MSG_TXT},
        {"one player, the human plays the Pigs", true, false, "Pigs", PlayerTurnState::MSG_TXT},
        {"one player, the computer's turn", true, true, "Pigs", ""},
        {"two players, the Vava", false, false, "Vava", PlayerTurnState::MSG_TXT_VAVA},
        {"two players, the Pigs second", false, true, "Pigs", PlayerTurnState::MSG_TXT_PIGS},
    };
    for (const auto& c : CASES)
    {
        // All three are set before the constructor runs, because the message is read with no step
        // in between.
        Reg::singlePlayer = c.single;
        Reg::playerTwoTurn = c.playerTwoTurn;
        Reg::curPlayer = c.side;
        const auto b = std::make_shared<PlayerTurnState>(c.side);
        EXPECT_EQ(b->msg->get_text(), c.message) << c.label;
        b->destroy();
    }
    const auto other = std::make_shared<PlayerTurnState>("someone");
    EXPECT_EQ(other->nowPlay->get_text(), PlayerTurnState::NOW_PLAY_PIGS_TXT) << "any other side is the Pigs'";
    // The Pigs' resting x less one slide: 160 - 1920 = -1760, the same start as in the slide test.
    EXPECT_DOUBLE_EQ(other->pigVava->x, 160 - 1920);
    other->destroy();
}

TEST_F(PlayerTurnStateTest, TheHeadlineStandsOnOneLineAboveTheMessage)
{
    openMap();
    dismissBanner();
    for (const char* side : {"Vava", "Pigs"})
    {
        const auto b = std::make_shared<PlayerTurnState>(side);
        EXPECT_EQ(b->nowPlay->textField->get_numLines(), 1) << side;
        EXPECT_LE(b->nowPlay->textField->get_textWidth(), PlayerTurnState::NOW_WIDTH) << side;
        // With the headline at y 490 and the message at 570, the text has to stay under 80 high.
        EXPECT_LT(b->nowPlay->y + b->nowPlay->textField->get_textHeight(), b->msg->y) << side;
        b->destroy();
    }
}

TEST_F(PlayerTurnStateTest, BothLinesRestOnThePlainClothOfTheBanner)
{
    for (const bool single : {true, false})
        for (const char* side : {"Vava", "Pigs"})
        {
            openMap(side, single);
            auto& b = banner();
            run(0.6);
            // An empty message would leave nothing to hold against the picture, so the check below
            // would prove nothing.
            ASSERT_FALSE(b.msg->get_text().empty()) << side;
            EXPECT_EQ(markUnder(*b.banner, *b.nowPlay), "") << side;
            EXPECT_EQ(markUnder(*b.banner, *b.msg), "") << side << ": " << b.msg->get_text();
            Reg::resetForTests();
            driver.reset();
        }
}
