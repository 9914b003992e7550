/*
 * Plays turns on the story screen of a running offscreen map and checks what each phase shows,
 * what reaches the stats and the save, and how the map takes the turn back. Small JSON stories
 * replace the regions' own, so texts, stat changes and side events are known. A full turn runs
 * from Choices through StoryWrite, StoryComplete, SideEventWrite, SideEventChoices and
 * SideEventResult to Outro. One fixture sets up a human's turn and the other a computer's, whose
 * choices come on a schedule. The helpers at the top measure solid pixels and colours, so the
 * layout checks follow what is drawn and not the size of the pictures.
 */
#include "vava/states/StoryState.h"

#include "StoryFixture.h"

#include "vava/GameAssets.h"
#include "vava/entities/ClickIcon.h"
#include "vava/entities/Newspaper.h"
#include "vava/entities/RegionChoice.h"
#include "vava/entities/SideEventReaction.h"
#include "vava/states/PausedState.h"
#include "vava/util/FortuneTeller.h"
#include "vava/util/SaveFileUtil.h"
#include "vava/util/TypeText.h"
#include "vava/util/Util.h"

#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/system/GxSound.h"
#include "gx/system/frontEnds/SoundFrontEnd.h"
#include "gx/text/GxText.h"
#include "gx/tweens/GxTween.h"
#include "gx/tweens/GxTweenManager.h"
#include "gx/tweens/misc/NumTween.h"
#include "gx/ui/GxButton.h"

#include "kit/Assets.h"
#include "kit/BackgroundDecoder.h"
#include "kit/BitmapData.h"
#include "kit/ImageDecoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

using vava::EChoice;
using vava::EState;
using vava::Reg;
using vava::StoryState;

namespace
{
// The Vava's Barn story of these suites. Stats start at: Pigs' rep 5, Vava's rep 5, quality 10, Pigs' wealth
// 10, Vava's wealth 10.
const char* BARN_VAVA = R"({
  "choiceOne": "Help the farmer",
  "choiceTwo": "Buy the barn",
  "choiceOneResult": "Go. Now.",
  "choiceTwoResult": "You buy it {2WWE} and {-1PRE}. It is old.",
  "sideEvents": [
    { "sideEventId": 1, "sideEventTxt": "A goat blocks the road",
      "choiceOne": "Push it", "choiceTwo": "Feed it",
      "resultOne": { "resultTxt": "It moves {1REQ}", "reaction": "Good" },
      "resultTwo": { "resultType": "HiLowStat", "statCheck": "VavaRep", "statVal": 5,
                     "resultHighStatTxt": "It likes you {2WRE}. It follows.",
                     "resultLowStatTxt": "It bites {-2WRE}. Ouch.", "reaction": "Bad" } }
  ]
})";

// Points inside the resting choice boxes, and the back button's centre.
constexpr int CHOICE_ONE_X = 960, CHOICE_ONE_Y = 580;
constexpr int CHOICE_TWO_X = 960, CHOICE_TWO_Y = 740;
constexpr int SIDE_X = 960;
constexpr int BACK_X = 68, BACK_Y = 1006;
// Over neither choice box nor the back button: a click here during the main choice leaves the
// screen.
constexpr int BESIDE_X = 1800, BESIDE_Y = 300;

std::string shownPicture(const GxSprite& sprite)
{
    // A sprite without a graphic, or with one that has no asset key, gives an empty name, so
    // comparing it with a picture's path fails without a crash.
    return sprite.graphic && sprite.graphic->assetsKey ? *sprite.graphic->assetsKey : std::string();
}

std::size_t savedCount(const char* key) { return vava::SaveFileUtil::data()[key].size(); }

/// The first and last screen column in which a sprite's picture draws something solid (alpha from 128).
std::pair<double, double> solidColumns(const GxSprite& sprite, int row = -1)
{
    // Without a picture the result is {0, -1}, with the last column before the first, which
    // callers can recognise as nothing drawn.
    const auto pixels = sprite.get_pixels();
    if (!pixels)
        return {0, -1};
    // The two start at opposite ends, so a picture with no solid pixel also ends up with first
    // greater than last.
    int first = pixels->get_width(), last = -1;
    // A row of -1 scans the whole picture. Any other value scans that one row, counted in the
    // picture's own pixels, and must lie inside it.
    for (int y = row < 0 ? 0 : row; y < (row < 0 ? pixels->get_height() : row + 1); ++y)
        for (int x = 0; x < pixels->get_width(); ++x)
            if ((pixels->getPixel32(x, y) >> 24) >= 128)
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    // Shifted from picture to screen columns: solid pixels 20 to 79 of a sprite at x 100 give 120
    // and 179. Both ends are included.
    return {sprite.x + first, sprite.x + last};
}

/// The first and last screen row in which a sprite's picture draws something solid (alpha from 128) in a column.
std::pair<double, double> solidRows(const GxSprite& sprite, int column)
{
    const auto pixels = sprite.get_pixels();
    if (!pixels)
        return {0, -1};
    // As in solidColumns, nothing solid leaves first greater than last. The column is counted in
    // the picture's own pixels, so callers subtract the sprite's x.
    int first = pixels->get_height(), last = -1;
    for (int y = 0; y < pixels->get_height(); ++y)
        if ((pixels->getPixel32(column, y) >> 24) >= 128)
        {
            first = std::min(first, y);
            last = std::max(last, y);
        }
    return {sprite.y + first, sprite.y + last};
}

/// WCAG relative luminance of an RGB colour.
double luminance(std::uint32_t rgb)
{
    // Takes one channel out by its shift (16 red, 8 green, 0 blue) and makes it linear, so that
    // the weighted sum below runs from 0 for black to 1 for white.
    const auto channel = [rgb](int shift)
    {
        const double c = ((rgb >> shift) & 0xFF) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
}

double contrast(std::uint32_t a, std::uint32_t b)
{
    const double la = luminance(a), lb = luminance(b);
    // Sorting the two makes the order of the arguments irrelevant. Equal colours give 1, black and
    // white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The colour a box shows behind its text: the most common solid colour of its picture in the rows of the text.
std::uint32_t colourBehind(const GxSprite& box, GxText& text)
{
    const auto pixels = box.get_pixels();
    std::map<std::uint32_t, int> counts;
    // The text's rows in the box's own pixels, cut off at the picture's edges. A side box at 130
    // with its text at 168 is scanned from row 38.
    const int top = std::max(0, static_cast<int>(text.y - box.y));
    const int bottom = std::min(pixels->get_height(), static_cast<int>(text.y + text.get_height() - box.y));
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < pixels->get_width(); ++x)
            if (const std::uint32_t argb = pixels->getPixel32(x, y); (argb >> 24) == 0xFF)
                ++counts[argb & 0xFFFFFF];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    // With no opaque pixel in those rows the answer is black.
    return most == counts.end() ? 0 : most->first;
}

/// The text of a choice box reads on it: at least 4.5:1 against the box's colour behind it.
void expectReadable(const char* state, const GxSprite& box, GxText& text)
{
    // Both colours are compared without their top byte. The failure message prints them in hex
    // together with the picture that was showing.
    const std::uint32_t behind = colourBehind(box, text);
    EXPECT_GE(contrast(text.color & 0xFFFFFF, behind), 4.5) << state << ": text " << std::hex << (text.color & 0xFFFFFF)
                                                            << " on " << behind << " (" << shownPicture(box) << ")";
}
} // namespace

// A human's turn in a two-player game, as the base fixture leaves it, with the Barn's story for
// the Vava replaced by a known one.
class StoryScreen : public StoryFixture
{
protected:
    void SetUp() override
    {
        StoryFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it has to be asked for
        // here before the map is used.
        if (HasFatalFailure())
            return;
        // Has to come after the base SetUp, which creates the map, and before a test opens the
        // Barn, because opening draws the side event from this record.
        setStory(*map().barn, "Vava", BARN_VAVA);
    }

    /// The Vava's whole turn at the Barn in a two-player game, texts advanced by clicks or by ENTER.
    void playHumanTurn(bool useEnter);

    /// Takes the first main choice once the boxes are in and clicks through its result until the side event's
    /// choices have come in.
    bool reachSideEventChoices(const std::shared_ptr<StoryState>& story)
    {
        // Gives the boxes time to finish their entrance before the first one is clicked.
        runSeconds(0.5);
        click(CHOICE_ONE_X, CHOICE_ONE_Y);
        // Nothing is clicked while waiting for StoryComplete, so the first choice's result must be
        // a single piece such as "Fine". A result of two sentences would stop after the first and
        // run into the 3 s limit.
        if (!runUntil([&] { return story->state == EState::StoryComplete; }, 3) ||
            !advanceUntil(story, EState::SideEventWrite) ||
            !runUntil([&] { return story->state == EState::SideEventChoices; }, 3))
            return false;
        // The phase changes before the side boxes have come to rest, so positions are good to
        // measure only after this wait.
        runSeconds(0.5);
        return true;
    }
};

// Takes the second main choice and the second side choice. From the starting stats this makes the
// Vava's wealth 12, the Pigs' reputation 4 and the Vava's reputation 3. Both ways of advancing
// must give the same turn.
void StoryScreen::playHumanTurn(bool useEnter)
{
    {
        auto story = openStory("Barn");
        ASSERT_NE(story, nullptr);
        EXPECT_TRUE(Reg::inStoryState);
        EXPECT_EQ(map().vavaIcon->x, 425) << "the stamp moved to the Barn's pin";
        EXPECT_EQ(map().vavaIcon->y, 375);
        runSeconds(0.5);

        // The entrance: the Barn's picture rests at its offset -20 plus 30, the boxes and the back arrow below.
        EXPECT_EQ(story->state, EState::Choices);
        EXPECT_FALSE(story->transitioning);
        EXPECT_DOUBLE_EQ(story->regionChoice->y, 10);
        EXPECT_DOUBLE_EQ(story->choiceOneBox->y, 540);
        EXPECT_DOUBLE_EQ(story->choiceTwoTxt->y, 740);
        EXPECT_DOUBLE_EQ(story->backBtn->y, StoryState::BTN_BACK_Y);
        EXPECT_EQ(story->choiceOneTxt->get_text(), "Help the farmer");

        // Hovering changes both the box's picture and the text's colour, and only on the box under
        // the pointer.
        moveMouse(CHOICE_TWO_X, CHOICE_TWO_Y);
        EXPECT_EQ(shownPicture(*story->choiceTwoBox), StoryState::CHOICE_BOX_HOVER);
        EXPECT_EQ(story->choiceTwoTxt->color, StoryState::CHOICE_HOVER_COLOR);
        EXPECT_EQ(shownPicture(*story->choiceOneBox), StoryState::CHOICE_BOX);

        click(CHOICE_TWO_X, CHOICE_TWO_Y);
        ASSERT_EQ(story->state, EState::StoryWrite);
        // The tokens are applied and put into words when the choice is made, before anything is
        // typed. {2WWE} takes the Vava's wealth from 10 to 12, and {-1PRE} takes the Pigs'
        // reputation from 5 to 4 but reads "1 reputation", without the sign.
        EXPECT_EQ(story->txtStory, "You buy it 2 wealth and 1 reputation. It is old.");
        EXPECT_EQ(Reg::stats->wealthVava, 12);
        EXPECT_EQ(Reg::stats->repPigs, 4);
        // Index 1 holds the picture for the second choice.
        EXPECT_EQ(shownPicture(*story->storyArt), map().barn->artVava[1]);
        const core::Dynamic& save = vava::SaveFileUtil::data();
        // The turn is recorded as soon as the choice is made, not when the texts are done. The
        // entry joins side, region and choice.
        EXPECT_EQ(save["regionsVisited"][0].toString(), "Barn");
        EXPECT_EQ(save["mainChoicesMade"][0].toString(), "VavaBarnTwo");
        moveMouse(REST_X, REST_Y);

        // A click or ENTER while the first sentence is typed completes it and does not advance.
        ASSERT_TRUE(runUntil([&] { return story->storyTypeTxt->get_length() >= 5; }, 3));
        if (useEnter)
            pressEnter();
        else
            click(REST_X, REST_Y);
        EXPECT_EQ(story->storyTypeTxt->get_text(), story->storyTypeTxt->get_finalText());
        // The result has two sentences and the first was taken off the list to be typed, so one is
        // left. An input that advanced would have left none.
        EXPECT_EQ(story->storySentences.size(), 1u);

        // First sentence, then the click icon asks for the next one.
        ASSERT_TRUE(runUntil([&] { return story->buttonClick->visible; }));
        EXPECT_EQ(story->storyTypeTxt->get_finalText(), "You buy it 2 wealth and 1 reputation.");
        ASSERT_TRUE(advanceUntil(story, EState::StoryComplete, useEnter));
        EXPECT_EQ(story->storyTypeTxt->get_finalText(), "It is old.");
        EXPECT_TRUE(story->buttonClick->visible);

        // The side event: one piece without a final mark, then its two choices come in.
        ASSERT_TRUE(advanceUntil(story, EState::SideEventWrite, useEnter));
        // Nothing is clicked here: the choices open by themselves once the event's text is typed.
        ASSERT_TRUE(runUntil([&] { return story->state == EState::SideEventChoices; }, 3));
        EXPECT_EQ(story->storyTypeTxt->get_finalText(), "A goat blocks the road");
        runSeconds(0.3);
        EXPECT_DOUBLE_EQ(story->seBoxOne->y, StoryState::SE_BOX_Y_01);
        EXPECT_DOUBLE_EQ(story->seBoxTwo->y, StoryState::SE_BOX_Y_02);
        EXPECT_DOUBLE_EQ(story->seTxtOne->y, StoryState::SE_TXT_Y_01);
        EXPECT_EQ(story->seBoxThree, nullptr);

        // Vava's reputation 5 is not above 5: the low text.
        click(SIDE_X, StoryState::SE_BOX_Y_02 + 40);
        ASSERT_EQ(story->state, EState::SideEventResult);
        // The low text's {-2WRE} takes 5 to 3. The high text would have made it 7, so the number
        // also shows which branch was taken.
        EXPECT_EQ(Reg::stats->repVava, 3);
        EXPECT_EQ(shownPicture(*story->seReaction), vava::SideEventReaction::VAVA_BAD);
        EXPECT_FALSE(story->seReaction->tweened) << "the reaction waits for the last sentence";
        // The pointer leaves the box, so that the clicks in advanceUntil do their work away from
        // it.
        moveMouse(REST_X, REST_Y);
        ASSERT_TRUE(advanceUntil(story, EState::Outro, useEnter));
        EXPECT_EQ(story->storyTypeTxt->get_finalText(), "Ouch.");
        EXPECT_TRUE(story->seReaction->tweened);
        // Opening the screen took the event out of the record. After a played turn it stays out,
        // while leaving without a choice puts it back.
        EXPECT_EQ(map().barn->storyVava["sideEvents"].size(), 0u) << "the turn used the side event up";

        // An input during typing would only complete the sentence, so the one that ends the turn
        // waits until it stands in full.
        runUntil([&] { return !story->storyTypeTxt->typing; }, 2);
        if (useEnter)
            pressEnter();
        else
            click(REST_X, REST_Y);
        EXPECT_TRUE(story->goingBackToGame);
        runSeconds(1.0);
        EXPECT_FALSE(isOpen(story));
        EXPECT_FALSE(Reg::inStoryState);
        EXPECT_EQ(Reg::turnsTaken, 1) << "the map handed the turn on";
        EXPECT_EQ(Reg::curPlayer, "Pigs");
    }
}

TEST_F(StoryScreen, HumanTurnAdvancedByClicks)
{
    playHumanTurn(false);
}

TEST_F(StoryScreen, HumanTurnAdvancedByEnter)
{
    playHumanTurn(true);
}

// On the day's last turn only a click is left once the result is typed: the day's page is decoded off the
// main thread while the result is read, so its pictures then load without a decode there.
TEST_F(StoryScreen, TheDaysLastTurnHasItsPageDecodedWhileTheResultIsRead)
{
    // Each text is a single piece, which reachSideEventChoices needs and which leaves just one
    // click to make after the side result.
    setStory(*map().barn, "Vava",
             R"({"choiceOne": "A", "choiceTwo": "B", "choiceOneResult": "Fine", "choiceTwoResult": "Fine",
             "sideEvents": [{"sideEventId": 1, "sideEventTxt": "Pick", "choiceOne": "One", "choiceTwo": "Two",
               "resultOne": {"resultTxt": "Done"}, "resultTwo": {"resultTxt": "Done"}}]})");
    // One turn short of the full count, so the turn played here is the day's last.
    Reg::turnsTaken = Reg::PLAYERS_PER_TURN - 1;
    auto story = openStory("Barn");
    ASSERT_NE(story, nullptr);
    ASSERT_TRUE(reachSideEventChoices(story));
    click(SIDE_X, StoryState::SE_BOX_Y_01 + 40);
    moveMouse(REST_X, REST_Y);
    ASSERT_TRUE(advanceUntil(story, EState::Outro));
    // The newspaper pictures must be ready while the player is still reading, so the screen must
    // not have begun to close yet.
    ASSERT_FALSE(story->goingBackToGame);
    // Waits for the queued decodes to finish, so that the count below does not depend on how fast
    // the other thread is.
    kit::BackgroundDecoder::drain();
    // The counter belongs to this thread. A difference of 0 after the loads means that neither
    // picture was decoded here.
    const std::int64_t before = kit::ImageDecoder::decodesOnThisThread();
    for (const std::string& picture : {vava::Newspaper::NEWSPAPER_BG, vava::Newspaper::VAVA_PAWS})
        EXPECT_NE(kit::BitmapData::load(kit::Assets::getPath(picture).value_or(picture)), nullptr) << picture;
    EXPECT_EQ(kit::ImageDecoder::decodesOnThisThread() - before, 0);
}

TEST_F(StoryScreen, LeavingWithoutChoosingUndoesThePick)
{
    enum class Way
    {
        Escape,
        ClickBeside,
        BackButton,
        EscapeAndClickInOneFrame,
        EscapeAndBoxClickInOneFrame
    };
    const struct
    {
        const char* label;
        Way way;
    } WAYS[] = {{"ESC", Way::Escape},
                {"click beside the boxes", Way::ClickBeside},
                {"back button", Way::BackButton},
                {"ESC and a click in one frame", Way::EscapeAndClickInOneFrame},
                // Leaving comes first: the choice must not be played on the closing screen.
                {"ESC and a click on a box in one frame", Way::EscapeAndBoxClickInOneFrame}};
    for (const auto& w : WAYS)
    {
        SCOPED_TRACE(w.label);
        // Taken before the screen opens, since opening removes the event from the region's record.
        // It is compared with what is put back.
        const core::Dynamic drawnBefore = map().barn->storyVava["sideEvents"][0];
        auto story = openStory("Barn");
        ASSERT_NE(story, nullptr);
        // A share of its own, so the sound can still be asked about once the screen has closed.
        const std::shared_ptr<GxSound> regionSound = story->selectRegionSnd;
        ASSERT_NE(regionSound, nullptr);
        runSeconds(0.5);
        switch (w.way)
        {
        case Way::Escape:
            pressEscape();
            break;
        case Way::ClickBeside:
            click(BESIDE_X, BESIDE_Y);
            break;
        case Way::BackButton:
            click(BACK_X, BACK_Y);
            break;
        case Way::EscapeAndClickInOneFrame:
        case Way::EscapeAndBoxClickInOneFrame:
        {
            const int x = w.way == Way::EscapeAndClickInOneFrame ? BESIDE_X : CHOICE_TWO_X;
            const int y = w.way == Way::EscapeAndClickInOneFrame ? BESIDE_Y : CHOICE_TWO_Y;
            // A click falls on the release frame, so the button goes down one frame earlier. ESC
            // and the release then arrive together, and the screen has to settle both in a single
            // update.
            sdltest::pushMotion(x, y);
            sdltest::pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
            step();
            sdltest::pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
            sdltest::pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
            step();
            // Lets the key up again, so that the next way of leaving does not start with ESC held.
            sdltest::pushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
            break;
        }
        }
        // Still in Choices: even when the release was over a box, the choice was not taken.
        EXPECT_EQ(story->state, EState::Choices) << "no choice was played";
        EXPECT_TRUE(story->goingBackToMap);
        runSeconds(0.6);
        EXPECT_FALSE(isOpen(story)) << "closed 0.4 s later";
        EXPECT_FALSE(Reg::inStoryState);
        EXPECT_FALSE(Reg::switchPlayer) << "the turn is not used";
        EXPECT_EQ(Reg::curPlayer, "Vava");
        EXPECT_TRUE(Reg::vavaChoices.empty()) << "the pick is undone";
        EXPECT_EQ(map().vavaIcon->x, 725) << "the stamp is back home";
        EXPECT_EQ(map().vavaIcon->y, 840);
        const core::Dynamic& events = map().barn->storyVava["sideEvents"];
        // A single entry matters most for the two ways with two inputs in one frame, where leaving
        // twice would put the event back twice.
        ASSERT_EQ(events.size(), 1u) << "the side event went back, once";
        EXPECT_TRUE(events[0] == drawnBefore);
        EXPECT_EQ(Reg::stats->wealthVava, 10);
        EXPECT_EQ(savedCount("regionsVisited"), 0u);
        EXPECT_EQ(savedCount("mainChoicesMade"), 0u);
        // Sounds end on the audio device's clock, not the game's: wait in real time.
        for (int i = 0; i < 300 && w.way == Way::Escape && regionSound->exists; ++i)
        {
            // At most 300 rounds of 10 ms, so about 3 s at the least before giving up. The frames
            // go on because the game must notice the sound's end. Only the ESC case waits, to
            // spare the others the real time.
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (w.way == Way::Escape)
        {
            EXPECT_FALSE(regionSound->exists) << "the closed screen's sound is released once it has played";
        }
    }
}

TEST_F(StoryScreen, EarlyClicksBesideWaitForTheRegionPictureButEscapeDoesNot)
{
    auto story = openStory("Barn");
    ASSERT_NE(story, nullptr);
    // openStory has run a single frame, so this click falls into the entrance. It is ignored,
    // while ESC right after it closes the screen.
    click(BESIDE_X, BESIDE_Y);
    EXPECT_TRUE(story->transitioning);
    EXPECT_FALSE(story->goingBackToMap) << "a click beside during the entrance does nothing";
    pressEscape();
    EXPECT_TRUE(story->goingBackToMap);
}

TEST_F(StoryScreen, BackButtonTakesNoClickAfterTheMainChoice)
{
    auto story = openStory("Barn");
    ASSERT_NE(story, nullptr);
    runSeconds(0.5);
    click(CHOICE_TWO_X, CHOICE_TWO_Y);
    ASSERT_EQ(story->state, EState::StoryWrite);
    EXPECT_FALSE(story->backBtn->active);
    // Both ways back are tried three times, spread over the time in which the result begins, and
    // not just in the frame after the choice.
    for (int i = 0; i < 3; ++i)
    {
        click(BACK_X, BACK_Y);
        pressEscape();
        runSeconds(0.1);
    }
    EXPECT_FALSE(story->goingBackToMap);
    EXPECT_TRUE(isOpen(story));
    EXPECT_EQ(map().barn->storyVava["sideEvents"].size(), 0u) << "nothing was put back";
    EXPECT_EQ(Reg::vavaChoices.size(), 1u) << "the pick stands";
    EXPECT_EQ(Reg::stats->wealthVava, 12) << "the stats are not undone or replayable";
}

TEST_F(StoryScreen, SideEventLayoutByChoiceCountAndTextBytes)
{
    // 39 bytes: size 40; 37 ASCII characters and a typographic apostrophe (3 bytes) make 40: size 34 and 8
    // pixels lower; an empty third choice still makes a box.
    const std::string thirtyNine(39, 'a');
    const std::string forty = std::string(37, 'b') + "\u2019";
    // Guards the premise: the limit counts bytes, and 37 letters with one three-byte apostrophe
    // reach 40 with only 38 characters.
    ASSERT_EQ(thirtyNine.size(), 39u);
    ASSERT_EQ(forty.size(), 40u);
    setStory(*map().barn, "Vava",
             R"({"choiceOne": "A", "choiceTwo": "B", "choiceOneResult": "Fine", "choiceTwoResult": "Fine",
                 "sideEvents": [{"sideEventId": 1, "sideEventTxt": "Pick",
                   "choiceOne": ")" + thirtyNine + R"(", "choiceTwo": ")" + forty + R"(", "choiceThree": "",
                   "resultOne": {"resultTxt": "Plain result", "reaction": "Neutral"},
                   "resultTwo": {"resultTxt": "x"}, "resultThree": {"resultTxt": "y"}}]})");
    auto story = openStory("Barn");
    ASSERT_NE(story, nullptr);
    // The empty third choice still has its box: having the field decides, not its text.
    ASSERT_NE(story->seBoxThree, nullptr);
    EXPECT_EQ(story->seTxtOne->get_size(), 40);
    EXPECT_EQ(story->seTxtTwo->get_size(), 34);
    EXPECT_EQ(story->seTxtThree->get_size(), 40);
    EXPECT_DOUBLE_EQ(story->seTxtOne->x, StoryState::SE_TXT_X_OFFSET);

    // "Fine" has no final mark: one piece, straight to the end of the main result.
    ASSERT_TRUE(reachSideEventChoices(story));
    // The second text holds 40 bytes and so stands 8 pixels below its usual 346. The other two
    // rows keep their plain positions.
    const struct
    {
        const char* label;
        const std::shared_ptr<GxSprite>& box;
        const std::shared_ptr<GxText>& text;
        double boxY, textY;
    } ROWS[] = {{"first", story->seBoxOne, story->seTxtOne, 130, 168},
                {"second", story->seBoxTwo, story->seTxtTwo, 308, 346 + 8},
                {"third", story->seBoxThree, story->seTxtThree, 485, 523}};
    for (const auto& r : ROWS)
    {
        EXPECT_DOUBLE_EQ(r.box->y, r.boxY) << r.label;
        EXPECT_DOUBLE_EQ(r.text->y, r.textY) << r.label;
        EXPECT_DOUBLE_EQ(r.box->alpha, 1) << r.label;
    }

    // A result that stays one piece still shows its reaction.
    click(SIDE_X, 130 + 40);
    ASSERT_EQ(story->state, EState::SideEventResult);
    // A result of several sentences holds the reaction back until its last one. With a single
    // piece the first is also the last, so the reaction must come at once.
    EXPECT_TRUE(story->seReaction->tweened);
    EXPECT_EQ(shownPicture(*story->seReaction), vava::SideEventReaction::VAVA_NEUTRAL);
}

TEST_F(StoryScreen, MainChoicesStandUnderTheMiddleOfTheRegionPicture)
{
    // The region pictures differ, so the alignment is checked for every region and not only for
    // the Barn.
    for (const std::string& key : vava::GameState::regionKeys())
    {
        SCOPED_TRACE(key);
        auto story = openStory(key);
        ASSERT_NE(story, nullptr);
        runSeconds(0.5);
        // Measured on the drawn pixels, because clear margins in a picture would shift a middle
        // taken from its width.
        const auto [pictureLeft, pictureRight] = solidColumns(*story->regionChoice);
        const double pictureMiddle = (pictureLeft + pictureRight) / 2;
        for (const auto& [box, text] :
             {std::pair{story->choiceOneBox, story->choiceOneTxt}, std::pair{story->choiceTwoBox, story->choiceTwoTxt}})
        {
            const auto [left, right] = solidColumns(*box);
            EXPECT_NEAR((left + right) / 2, pictureMiddle, 2) << "box";
            // For the text the middle of its field is compared, not that of its letters.
            EXPECT_NEAR(text->x + text->get_fieldWidth() / 2, pictureMiddle, 2) << "text";
        }
        pressEscape();
        // The next region can only be opened once this screen has gone. Leaving by ESC also undoes
        // the pick, so every round starts alike.
        ASSERT_TRUE(runUntil([&] { return !isOpen(story); }, 2));
    }
}

TEST_F(StoryScreen, SideEventTextsAreCentredOnTheirBoxesWhichStandClearOfTheFrame)
{
    // Short and long texts (the long ones, of 40 bytes or more, are set smaller and lower), two and three choices.
    const std::string two =
        R"({"choiceOne": "A", "choiceTwo": "B", "choiceOneResult": "Fine", "choiceTwoResult": "Fine",
        "sideEvents": [{"sideEventId": 1, "sideEventTxt": "Pick", "choiceOne": "Go",
          "choiceTwo": "Politely help him turn the other way round",
          "resultOne": {"resultTxt": "x"}, "resultTwo": {"resultTxt": "y"}}]})";
    const std::string three =
        R"({"choiceOne": "A", "choiceTwo": "B", "choiceOneResult": "Fine", "choiceTwoResult": "Fine",
        "sideEvents": [{"sideEventId": 1, "sideEventTxt": "Pick", "choiceOne": "Wheel out the Huff-and-Puff Pastry",
          "choiceTwo": "Two", "choiceThree": "Give her the bigger broom cupboard, at once",
          "resultOne": {"resultTxt": "x"}, "resultTwo": {"resultTxt": "y"}, "resultThree": {"resultTxt": "z"}}]})";
    // The record is replaced in each round, since playing the first one used its side event up.
    for (const std::string* json : {&two, &three})
    {
        SCOPED_TRACE(json == &two ? "two choices" : "three choices");
        setStory(*map().barn, "Vava", *json);
        auto story = openStory("Barn");
        ASSERT_NE(story, nullptr);
        ASSERT_TRUE(reachSideEventChoices(story));
        const GxSprite& frame = *story->storyFrame;
        const auto framePixels = frame.get_pixels();
        ASSERT_NE(framePixels, nullptr);
        const std::pair<std::shared_ptr<GxSprite>, std::shared_ptr<GxText>> ROWS[] = {
            {story->seBoxOne, story->seTxtOne},
            {story->seBoxTwo, story->seTxtTwo},
            {story->seBoxThree, story->seTxtThree}};
        for (const auto& [box, text] : ROWS)
        {
            // The layout with two choices has no third box.
            if (!box)
                continue;
            (void)text->get_height(); // lays the text out
            const auto [textLeft, textRight] = solidColumns(*text);
            // A text with no solid pixel comes back with its right end before its left, and the
            // checks below would mean nothing.
            ASSERT_LT(textLeft, textRight) << text->get_text();
            for (const std::string& picture : {StoryState::SE_CHOICE_BOX, StoryState::SE_CHOICE_BOX_HOVER})
            {
                SCOPED_TRACE(picture + " at y " + std::to_string(box->y) + ", \"" + text->get_text() + "\"");
                // Loads the normal and the hover picture by hand, so both are measured without
                // moving the pointer.
                box->loadGraphic(picture);
                const int middleRow = static_cast<int>(box->get_height() / 2);
                // The box is measured along its middle row only, the row that is then compared
                // with the frame.
                const auto [left, right] = solidColumns(*box, middleRow);
                EXPECT_NEAR((textLeft + textRight) / 2, (left + right) / 2, 4) << "the text's middle on the box's";
                EXPECT_GT(textLeft, left + 16) << "the text inside its box";
                EXPECT_LT(textRight, right - 16) << "the text inside its box";
                // The frame's window at that row: clear from the middle out to the frame's inner edges.
                const int row = static_cast<int>(box->y + middleRow - frame.y);
                // Both start in the middle of the frame and walk outwards until the next pixel is
                // solid or the picture ends, so they stop on the last clear column on each side.
                int inner = framePixels->get_width() / 2, outer = inner;
                while (inner > 0 && (framePixels->getPixel32(inner - 1, row) >> 24) < 128)
                    --inner;
                while (outer < framePixels->get_width() - 1 && (framePixels->getPixel32(outer + 1, row) >> 24) < 128)
                    ++outer;
                // Screen columns on both sides of the subtraction: at least 16 pixels must lie
                // between the box's edge and the frame's.
                EXPECT_GE(left - (frame.x + inner), 16) << "room left of the box";
                EXPECT_GE(frame.x + outer - right, 16) << "room right of the box";
            }
        }
        // Closes the screen without taking a side choice. The next round opens the Barn again with
        // a new record.
        map().closeSubState();
        runSeconds(0.1);
    }
}

// A side choice's picture is wider and taller than the box it draws: the pointer on the paper beside a box, or in
// the picture's clear margin above or below it, lights nothing and a click there picks nothing.
TEST_F(StoryScreen, SideChoicesLightAndTakeClicksOnlyOverTheirDrawnBoxes)
{
    const struct
    {
        const char* name;
        const char* sideEvent;
        int boxes;
    } LAYOUTS[] = {
        {"two choices", R"({"sideEventId": 1, "sideEventTxt": "Pick", "choiceOne": "One", "choiceTwo": "Two",
            "resultOne": {"resultTxt": "first"}, "resultTwo": {"resultTxt": "second"}})", 2},
        {"three choices", R"({"sideEventId": 1, "sideEventTxt": "Pick", "choiceOne": "One", "choiceTwo": "Two",
            "choiceThree": "Three", "resultOne": {"resultTxt": "first"}, "resultTwo": {"resultTxt": "second"},
            "resultThree": {"resultTxt": "third"}})", 3},
    };
    // In the order of the boxes and equal to the layouts' result texts, so the text shown tells
    // which box took the click.
    const char* const RESULTS[] = {"first", "second", "third"};
    // Each box is tried near both ends, which makes (2 + 3) * 2 = 10 rounds, each with a new story
    // because the one before was used up.
    for (const auto& layout : LAYOUTS)
        for (int index = 0; index < layout.boxes; ++index)
            for (const bool nearLeft : {true, false})
            {
                SCOPED_TRACE(std::string(layout.name) + ", box " + std::to_string(index + 1) +
                             (nearLeft ? ", left edge" : ", right edge"));
                setStory(*map().barn, "Vava",
                         std::string(R"({"choiceOne": "A", "choiceTwo": "B", "choiceOneResult": "Fine",
                                         "choiceTwoResult": "Fine", "sideEvents": [)") + layout.sideEvent + "]}");
                auto story = openStory("Barn");
                ASSERT_NE(story, nullptr);
                ASSERT_TRUE(reachSideEventChoices(story));
                const std::shared_ptr<GxSprite> boxes[] = {story->seBoxOne, story->seBoxTwo, story->seBoxThree};
                ASSERT_NE(boxes[index], nullptr) << "the choice has a box";
                const GxSprite& box = *boxes[index];
                ASSERT_EQ(shownPicture(box), StoryState::SE_CHOICE_BOX);
                const int middleRow = static_cast<int>(box.get_height() / 2);
                const auto [left, right] = solidColumns(box, middleRow);
                const int middleX = static_cast<int>((left + right) / 2);
                // The column is given in the picture's own pixels, hence the box's x is taken off.
                const auto [top, bottom] = solidRows(box, static_cast<int>(middleX - box.x));
                // These four make sure that the outside points below still lie within the picture.
                // Without such margins they would miss the sprite altogether and prove nothing
                // about its clear parts.
                ASSERT_GT(left, box.x + 10) << "the picture has a clear margin left of the box";
                ASSERT_LT(right, box.x + box.get_width() - 10) << "and right of it";
                ASSERT_GT(top, box.y + 2) << "and above it";
                ASSERT_LT(bottom, box.y + box.get_height() - 3) << "and below it";
                const int middleY = static_cast<int>(box.y) + middleRow;

                // Counts over all the boxes, so a point beside one box must not light a neighbour
                // either.
                const auto lit = [&] {
                    int count = 0;
                    for (const auto& b : boxes)
                        if (b && shownPicture(*b) == StoryState::SE_CHOICE_BOX_HOVER)
                            ++count;
                    return count;
                };
                // Ten pixels to the sides, two above and three below the drawn box: close enough
                // that a test against the whole picture would light it.
                const std::pair<int, int> OUTSIDE[] = {{static_cast<int>(left) - 10, middleY},
                                                       {static_cast<int>(right) + 10, middleY},
                                                       {middleX, static_cast<int>(top) - 2},
                                                       {middleX, static_cast<int>(bottom) + 3}};
                for (const auto& [x, y] : OUTSIDE)
                {
                    moveMouse(x, y);
                    EXPECT_EQ(lit(), 0) << "at (" << x << ", " << y << ")";
                    click(x, y);
                    // Fatal, because once a choice has been taken the remaining points no longer
                    // test anything.
                    ASSERT_EQ(story->state, EState::SideEventChoices) << "at (" << x << ", " << y << ")";
                }

                // Ten pixels inside the drawn edge, so the live area must reach almost to both
                // ends and not just cover the middle.
                const int x = nearLeft ? static_cast<int>(left) + 10 : static_cast<int>(right) - 10;
                moveMouse(x, middleY);
                EXPECT_EQ(shownPicture(box), StoryState::SE_CHOICE_BOX_HOVER);
                EXPECT_EQ(lit(), 1);
                click(x, middleY);
                EXPECT_EQ(story->state, EState::SideEventResult);
                EXPECT_EQ(story->txtStory, RESULTS[index]);
                map().closeSubState();
                runSeconds(0.1);
            }
}

TEST_F(StoryScreen, ChoiceTextsReadOnTheirBoxesInEveryState)
{
    auto story = openStory("Barn");
    ASSERT_NE(story, nullptr);
    runSeconds(0.5);
    expectReadable("main, normal", *story->choiceOneBox, *story->choiceOneTxt);
    expectReadable("main, normal", *story->choiceTwoBox, *story->choiceTwoTxt);
    moveMouse(CHOICE_TWO_X, CHOICE_TWO_Y);
    ASSERT_EQ(shownPicture(*story->choiceTwoBox), StoryState::CHOICE_BOX_HOVER);
    expectReadable("main, hovered", *story->choiceTwoBox, *story->choiceTwoTxt);
    // Pressed without a release, so the box is seen in its pressed state. The release further down
    // makes it a click and takes the choice.
    sdltest::pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, CHOICE_TWO_X, CHOICE_TWO_Y);
    step();
    expectReadable("main, pressed", *story->choiceTwoBox, *story->choiceTwoTxt);
    sdltest::pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, CHOICE_TWO_X, CHOICE_TWO_Y);
    step();
    ASSERT_EQ(story->state, EState::StoryWrite);
    moveMouse(REST_X, REST_Y);
    ASSERT_TRUE(advanceUntil(story, EState::SideEventWrite));
    ASSERT_TRUE(runUntil([&] { return story->state == EState::SideEventChoices; }, 3));
    // Waits for the side boxes to come in, because the colour behind a text is looked up from
    // where box and text stand.
    runSeconds(0.5);
    expectReadable("side, normal", *story->seBoxOne, *story->seTxtOne);
    expectReadable("side, normal", *story->seBoxTwo, *story->seTxtTwo);
    moveMouse(SIDE_X, StoryState::SE_BOX_Y_01 + 40);
    ASSERT_EQ(shownPicture(*story->seBoxOne), StoryState::SE_CHOICE_BOX_HOVER);
    expectReadable("side, hovered", *story->seBoxOne, *story->seTxtOne);
    sdltest::pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SIDE_X, StoryState::SE_BOX_Y_01 + 40);
    step();
    expectReadable("side, pressed", *story->seBoxOne, *story->seTxtOne);
}

TEST_F(StoryScreen, WitchsHutHandsOutTheLastFortuneOnChoiceTwoOnly)
{
    // A fortune is taken from the end of the deck. With choice two, "Last fortune {2PWE}." goes,
    // the deck shrinks from 2 to 1, one entry is recorded and the Pigs' wealth rises from 10 to
    // 12. An empty deck leaves the result text alone.
    const struct
    {
        const char* label;
        EChoice choice;
        std::vector<std::string> deck;
        const char* shown;
        std::size_t deckAfter;
        std::size_t recorded;
        int wealthPigs;
    } CASES[] = {
        {"choice one", EChoice::One, {"First {1PWE}.", "Last fortune {2PWE}."}, "You wait.", 2, 0, 10},
        {"choice two", EChoice::Two, {"First {1PWE}.", "Last fortune {2PWE}."},
         "She reads your palm. Last fortune 2 wealth.", 1, 1, 12},
        {"choice two, empty deck", EChoice::Two, {}, "She reads your palm.", 0, 0, 10},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.label);
        // Stats and save are renewed for every case, since the fortune of one would otherwise
        // count in the next.
        Reg::stats = std::make_shared<vava::StatsUtil>();
        vava::Reg::masterSave->data = core::Dynamic::object();
        Reg::fortuneTeller->fortunesVava = c.deck;
        setStory(*map().witchsHut, "Vava",
                 R"({"choiceOne": "Wait", "choiceTwo": "Ask", "choiceOneResult": "You wait.",
                     "choiceTwoResult": "She reads your palm.", "sideEvents": []})");
        // Built directly and not through openStory, so no pick is recorded for the side.
        auto story = std::make_shared<StoryState>("WitchsHut", map().witchsHut, false);
        map().openSubState(story);
        step();
        ASSERT_TRUE(isOpen(story));
        // Called without a click, so the case need not wait for the entrance and the outcome can
        // be read at once.
        story->loadChoice(c.choice);
        EXPECT_EQ(story->txtStory, c.shown);
        EXPECT_EQ(Reg::fortuneTeller->fortunesVava.size(), c.deckAfter);
        EXPECT_EQ(savedCount("vavaFortunes"), c.recorded);
        EXPECT_EQ(Reg::stats->wealthPigs, c.wealthPigs) << "the fortune's tokens count";
        map().closeSubState();
        runSeconds(0.1);
    }
}

TEST_F(StoryScreen, WithoutASideEventTheTurnEndsAfterTheMainResult)
{
    setStory(*map().barn, "Vava",
             R"({"choiceOne": "A", "choiceTwo": "B", "choiceOneResult": "Done.", "choiceTwoResult": "Done.",
                 "sideEvents": []})");
    auto story = openStory("Barn");
    ASSERT_NE(story, nullptr);
    // An empty list gives a null event, and no side boxes are made for it.
    EXPECT_TRUE(story->sideEvent.isNull());
    EXPECT_EQ(story->seBoxOne, nullptr);
    runSeconds(0.5);

    // Leaving puts nothing back.
    pressEscape();
    // ESC has no event to put back, so the list must stay empty and not gain a null entry.
    runSeconds(0.6);
    ASSERT_FALSE(isOpen(story));
    EXPECT_EQ(map().barn->storyVava["sideEvents"].size(), 0u);

    // The region can be opened again after leaving. This time the turn is played to its end.
    story = openStory("Barn");
    ASSERT_NE(story, nullptr);
    runSeconds(0.5);
    click(CHOICE_ONE_X, CHOICE_ONE_Y);
    moveMouse(REST_X, REST_Y);
    ASSERT_TRUE(advanceUntil(story, EState::StoryComplete));
    runUntil([&] { return !story->storyTypeTxt->typing; }, 2);
    // StoryComplete is the last phase here: the click that would open the side event ends the
    // turn.
    click(REST_X, REST_Y);
    EXPECT_TRUE(story->goingBackToGame);
    EXPECT_FALSE(story->buttonClick->visible);
    runSeconds(1.0);
    EXPECT_FALSE(isOpen(story));
    EXPECT_EQ(Reg::turnsTaken, 1);
}

TEST_F(StoryScreen, AdvancingKeepsTheMusicCrossFadeAndStopsOtherTweens)
{
    // The state of the music on the map: the first layer at the set volume, the second silent.
    // Opening the story fades one into the other.
    Reg::musicGameLayer01 = GxG::sound->load(vava::GameAssets::MUS_GAME_LAYER_01, vava::Util::getMusicVolume(), true);
    Reg::musicGameLayer02 = GxG::sound->load(vava::GameAssets::MUS_GAME_LAYER_02, 0, true);
    ASSERT_NE(Reg::musicGameLayer01, nullptr);
    ASSERT_NE(Reg::musicGameLayer02, nullptr);
    Reg::musicGameLayer01->persist = Reg::musicGameLayer02->persist = true;
    Reg::musicGameLayer01->play();
    Reg::musicGameLayer02->play();

    auto story = openStory("Barn");
    ASSERT_NE(story, nullptr);
    // A box taken during the entrance; the result "Go. Now." is typed from about 1.0 s on.
    click(CHOICE_ONE_X, CHOICE_ONE_Y);
    // Unlike a click beside the boxes, a click on a box already counts during the entrance.
    ASSERT_EQ(story->state, EState::StoryWrite);
    moveMouse(REST_X, REST_Y);
    // The limit of 1.4 s keeps the following click inside the cross-fade. If the fades had already
    // ended, there would be nothing left to protect.
    ASSERT_TRUE(runUntil([&] { return story->buttonClick->visible && !story->storyTypeTxt->typing; }, 1.4));
    // Runs for 10 s, longer than the test, so it can leave the manager only by being stopped.
    auto unrelated = GxTween::num(0, 1, 10);
    click(REST_X, REST_Y);
    EXPECT_FALSE(story->buttonClick->visible);
    EXPECT_FALSE(unrelated->isInManager()) << "advancing stops every other running tween";
    // Both fades have to survive: the sound still points at its tween, and one that was cleared
    // would leave the volume stuck half way.
    for (const auto& layer : {Reg::musicGameLayer01, Reg::musicGameLayer02})
    {
        ASSERT_NE(layer->fadeTween, nullptr);
        EXPECT_FALSE(layer->fadeTween->isDestroyed()) << "no fade points at a cleared tween";
        EXPECT_TRUE(layer->fadeTween->isInManager());
    }
    runSeconds(1.0);
    // The fades have run to their ends: the first layer is silent and the second has the set
    // volume.
    EXPECT_NEAR(Reg::musicGameLayer01->get_volume(), 0, 1e-9);
    EXPECT_NEAR(Reg::musicGameLayer02->get_volume(), vava::Util::getMusicVolume(), 1e-9);
}

TEST_F(StoryScreen, PauseKeyOpensThePauseMenuInAnyPhase)
{
    auto story = openStory("Barn");
    ASSERT_NE(story, nullptr);
    // Pressed one frame after opening, during the entrance. The menu opens on top of the story
    // screen, as its own sub-state and not the map's.
    tapKey(SDL_SCANCODE_P, SDLK_p);
    EXPECT_NE(std::dynamic_pointer_cast<vava::PausedState>(story->subState), nullptr);
}

// A computer's turn as the Pigs in a single-player game, with the known Barn story under the Pigs'
// name.
class StoryComputerTurn : public StoryFixture
{
protected:
    void SetUp() override
    {
        StoryFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Changed after the base SetUp, which sets up two players with the Vava to move and runs
        // the map past its first banner.
        Reg::singlePlayer = true;
        Reg::playerTwoTurn = true;
        Reg::curPlayer = "Pigs";
        setStory(*map().barn, "Pigs", BARN_VAVA);
    }
};

TEST_F(StoryComputerTurn, ChoosesBothOnScheduleAndIgnoresTheHumansChoiceInput)
{
    auto story = openStory("Barn", true);
    ASSERT_NE(story, nullptr);
    // The zero point for all times up to the main choice. Measuring from it keeps the schedule
    // right although the inputs in between use up frames of their own.
    const int opened = steps;
    EXPECT_FALSE(story->backBtn->active);

    // Before the choice at 0.5 s: ESC, clicks beside, on the back arrow and on a box do nothing, and the
    // human's pointer lights no box.
    runSeconds(0.15);
    // These inputs take 9 frames after the 9 already run, so they are over at about 0.3 s, before
    // the computer chooses.
    pressEscape();
    click(BESIDE_X, BESIDE_Y);
    click(BACK_X, BACK_Y);
    moveMouse(CHOICE_ONE_X, CHOICE_ONE_Y);
    click(CHOICE_ONE_X, CHOICE_ONE_Y);
    EXPECT_EQ(shownPicture(*story->choiceOneBox), StoryState::CHOICE_BOX);
    EXPECT_FALSE(story->goingBackToMap);
    EXPECT_EQ(story->state, EState::Choices);
    EXPECT_FALSE(story->cpuMainChoice.has_value());

    const auto runTo = [&](double seconds) { runUntilTime(opened, seconds); };
    // The checks bracket each moment by 0.05 or 0.1 s: nothing yet at 0.45 s, chosen at 0.55 s.
    runTo(0.45);
    EXPECT_FALSE(story->cpuMainChoice.has_value());
    runTo(0.55);
    ASSERT_TRUE(story->cpuMainChoice.has_value());
    // The choice is drawn at random, so the checks follow whichever box it was.
    const bool first = *story->cpuMainChoice == EChoice::One;
    EXPECT_DOUBLE_EQ(story->pigsHoof->x, first ? StoryState::PIGS_HOOF_A_X : StoryState::PIGS_HOOF_B_X);
    const auto& box = first ? story->choiceOneBox : story->choiceTwoBox;
    // The box lights up only when the hoof reaches it, not when the choice is made.
    EXPECT_EQ(shownPicture(*box), StoryState::CHOICE_BOX);

    runTo(1.35);
    EXPECT_EQ(shownPicture(*box), StoryState::CHOICE_BOX_HOVER) << "lit when the hoof arrived";
    EXPECT_DOUBLE_EQ(story->pigsHoof->y + story->pigsHoof->get_height(), box->y + 60) << "hoof bottom on the box";
    // Chosen at 0.5 s and played 2.5 s later, so the change is due at 3.0 s: not at 2.9 s, but by
    // 3.1 s.
    runTo(2.9);
    EXPECT_EQ(story->state, EState::Choices);
    runTo(3.1);
    ASSERT_EQ(story->state, EState::StoryWrite) << "played 2.5 s after the choice";
    EXPECT_DOUBLE_EQ(story->pigsHoof->y, StoryState::PIGS_HOOF_START_Y) << "the hoof is gone";
    EXPECT_EQ(savedCount("regionsVisited"), 0u) << "the computer's turn is not recorded";
    EXPECT_EQ(savedCount("mainChoicesMade"), 0u);

    // The human clicks through the texts; the side choice is the computer's again.
    moveMouse(REST_X, REST_Y);
    ASSERT_TRUE(advanceUntil(story, EState::SideEventWrite));
    ASSERT_TRUE(runUntil([&] { return story->state == EState::SideEventChoices; }, 3));
    // A new zero point, because the time spent clicking through the texts is not fixed.
    const int choicesOpened = steps;
    const auto runFor = [&](double seconds) { runUntilTime(choicesOpened, seconds); };
    runFor(0.3);
    // Early enough to come before the computer's side choice at 1.5 s. The human's pointer must
    // neither light the box nor take it.
    moveMouse(SIDE_X, StoryState::SE_BOX_Y_01 + 40);
    click(SIDE_X, StoryState::SE_BOX_Y_01 + 40);
    EXPECT_EQ(story->state, EState::SideEventChoices);
    EXPECT_EQ(shownPicture(*story->seBoxOne), StoryState::SE_CHOICE_BOX);
    runFor(1.4);
    EXPECT_FALSE(story->cpuSideChoice.has_value());
    runFor(1.6);
    ASSERT_TRUE(story->cpuSideChoice.has_value()) << "chosen 1.5 s after the choice opened";
    EXPECT_NE(*story->cpuSideChoice, EChoice::Three) << "two choices only";
    // Again a bracket: 1.5 s until the choice and 2.5 s until it is played make 4.0 s.
    runFor(3.9);
    EXPECT_EQ(story->state, EState::SideEventChoices);
    runFor(4.1);
    EXPECT_EQ(story->state, EState::SideEventResult) << "played 2.5 s after the choice";

    moveMouse(REST_X, REST_Y);
    ASSERT_TRUE(advanceUntil(story, EState::Outro));
    runUntil([&] { return !story->storyTypeTxt->typing; }, 2);
    click(REST_X, REST_Y);
    runSeconds(1.0);
    EXPECT_FALSE(isOpen(story));
    EXPECT_EQ(Reg::turnsTaken, 1);
}

TEST_F(StoryComputerTurn, ChoiceTextsReadOnBoxesItTurnsOffAndLightsUp)
{
    auto story = openStory("Barn", true);
    ASSERT_NE(story, nullptr);
    // Just short of the computer's choice at 0.5 s, so both boxes are still switched off and
    // unlit.
    runSeconds(0.45);
    ASSERT_FALSE(story->choiceOneBox->active);
    expectReadable("main, switched off", *story->choiceOneBox, *story->choiceOneTxt);
    expectReadable("main, switched off", *story->choiceTwoBox, *story->choiceTwoTxt);
    ASSERT_TRUE(runUntil([&] { return story->removedPaws; }, 3));
    // Both branches name existing members, so this binds a reference to the story's own pointer
    // and copies nothing.
    const auto& chosen = *story->cpuMainChoice == EChoice::One ? story->choiceOneBox : story->choiceTwoBox;
    const auto& chosenText = *story->cpuMainChoice == EChoice::One ? story->choiceOneTxt : story->choiceTwoTxt;
    ASSERT_EQ(shownPicture(*chosen), StoryState::CHOICE_BOX_HOVER);
    expectReadable("main, lit by the computer", *chosen, *chosenText);
    ASSERT_TRUE(runUntil([&] { return story->state == EState::StoryWrite; }, 3));
    ASSERT_TRUE(advanceUntil(story, EState::SideEventWrite));
    ASSERT_TRUE(runUntil([&] { return story->state == EState::SideEventChoices; }, 3));
    // Both conditions are needed: removedPaws was already waited for with the main choice, so the
    // side choice has to be there as well.
    ASSERT_TRUE(runUntil([&] { return story->cpuSideChoice.has_value() && story->removedPaws; }, 5));
    // Anything but One is taken as the second box, which holds because the Barn's event offers two
    // choices.
    const auto& side = *story->cpuSideChoice == EChoice::One ? story->seBoxOne : story->seBoxTwo;
    const auto& sideText = *story->cpuSideChoice == EChoice::One ? story->seTxtOne : story->seTxtTwo;
    ASSERT_EQ(shownPicture(*side), StoryState::SE_CHOICE_BOX_HOVER);
    expectReadable("side, lit by the computer", *side, *sideText);
}

TEST_F(StoryComputerTurn, SideChoicesAreOnlyThoseTheEventOffers)
{
    // Many draws of the computer's side choice: with two choices never the third, with three every one.
    const struct
    {
        const char* sideEvent;
        std::set<EChoice> offered;
    } CASES[] = {
        {R"({"sideEventId": 1, "sideEventTxt": "t", "choiceOne": "1", "choiceTwo": "2"})", {EChoice::One, EChoice::Two}},
        {R"({"sideEventId": 1, "sideEventTxt": "t", "choiceOne": "1", "choiceTwo": "2", "choiceThree": "3"})",
         {EChoice::One, EChoice::Two, EChoice::Three}},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.sideEvent);
        setStory(*map().barn, "Pigs",
                 std::string(R"({"choiceOne": "A", "choiceTwo": "B", "choiceOneResult": "x", "choiceTwoResult": "y",
                                 "sideEvents": [)") + c.sideEvent + "]}");
        Reg::curPlayer = "Pigs";
        auto story = std::make_shared<StoryState>("Barn", map().barn, true);
        map().openSubState(story);
        step();
        ASSERT_TRUE(isOpen(story));
        std::set<EChoice> chosen;
        // If the choices are equally likely, the chance that one of three never turns up in 200
        // draws is about 3 * (2/3)^200, far too small to matter.
        for (int draw = 0; draw < 200; ++draw)
        {
            // Clears the last choice and sets the phase again, so each draw starts as if the
            // choices had just opened. No frame runs between draws, so none of them is played.
            story->cpuSideChoice.reset();
            story->state = EState::SideEventChoices;
            story->makeSideCpuChoice();
            chosen.insert(*story->cpuSideChoice);
        }
        // Comparing whole sets catches a choice that was never drawn as well as one that is not on
        // offer.
        EXPECT_EQ(chosen, c.offered);
        map().barn->putBackSideEvent(story->sideEvent, "Pigs");
        map().closeSubState();
        runSeconds(0.1);
    }
}

TEST_F(StoryComputerTurn, PointerStopsOverEachBoxAtItsColumn)
{
    // The Vava's paw: second x over the second and third boxes; the Pigs' hoof: first x over the third.
    const struct
    {
        const char* side;
        int box;
        // The six cases cover both sides and all three boxes. Each side uses two columns, but they
        // are shared out differently.
        double x;
    } CASES[] = {{"Vava", 0, 1050}, {"Vava", 1, 1150}, {"Vava", 2, 1150},
                 {"Pigs", 0, 575},  {"Pigs", 1, 625},  {"Pigs", 2, 575}};
    setStory(*map().barn, "Vava",
             R"({"choiceOne": "A", "choiceTwo": "B", "choiceOneResult": "x", "choiceTwoResult": "y",
                 "sideEvents": [{"sideEventId": 1, "sideEventTxt": "t", "choiceOne": "1", "choiceTwo": "2",
                   "choiceThree": "3"}]})");
    setStory(*map().barn, "Pigs",
             R"({"choiceOne": "A", "choiceTwo": "B", "choiceOneResult": "x", "choiceTwoResult": "y",
                 "sideEvents": [{"sideEventId": 1, "sideEventTxt": "t", "choiceOne": "1", "choiceTwo": "2",
                   "choiceThree": "3"}]})");
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(std::string(c.side) + " box " + std::to_string(c.box));
        Reg::curPlayer = c.side;
        // Built with the computer's flag for either side, so the Vava's paw is exercised too.
        auto story = std::make_shared<StoryState>("Barn", map().barn, true);
        map().openSubState(story);
        step();
        ASSERT_TRUE(isOpen(story));
        ASSERT_NE(story->seBoxThree, nullptr);
        // Draw r = c.box from the engine's generator by choosing the side choice through the same path.
        const auto& pointer = Reg::curPlayer == "Vava" ? story->vavaPaw : story->pigsHoof;
        // Draws again until the wanted box comes up. Making the choice already places the pointer,
        // so the last draw decides its x and no frame needs to run.
        for (int tries = 0; tries < 200; ++tries)
        {
            story->cpuSideChoice.reset();
            story->state = EState::SideEventChoices;
            story->makeSideCpuChoice();
            // Turns the choice into the box index used in the cases: One is 0, Two is 1, Three is
            // 2.
            const int chosen = *story->cpuSideChoice == EChoice::One ? 0 : *story->cpuSideChoice == EChoice::Two ? 1 : 2;
            if (chosen == c.box)
                break;
        }
        EXPECT_DOUBLE_EQ(pointer->x, c.x);
        // The story record holds the event again for the next case.
        map().barn->putBackSideEvent(story->sideEvent, c.side);
        // The screen closes only after its event has been put back, since the next case for this
        // side draws the same event again.
        map().closeSubState();
        runSeconds(0.1);
    }
}
