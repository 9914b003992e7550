// Entering a screen: the pictures it shows first are uploaded before the frame that first shows them, a
// share a frame while the screen before it fades or while they wait off screen, so no frame of the way in
// uploads a large picture whole.
#include "support/FullHdDisplay.h"
#include "support/GameDriver.h"

#include "vava/Reg.h"
#include "vava/states/CreditsState.h"
#include "vava/entities/Newspaper.h"
#include "vava/entities/Region.h"
#include "vava/entities/RegionChoice.h"
#include "vava/entities/hud/Pin.h"
#include "vava/states/EndState.h"
#include "vava/states/GameState.h"
#include "vava/states/NewspaperState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/states/SettingsState.h"
#include "vava/states/StoryState.h"
#include "vava/states/TitleState.h"
#include "vava/util/TypeText.h"
#include "vava/util/Util.h"

#include "kit/BackgroundDecoder.h"
#include "kit/BitmapData.h"
#include "kit/ImageDecoder.h"
#include "kit/Stage.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/input/keyboard/GxKey.h"
#include "gx/ui/GxButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace
{
using vava::Reg;

struct Entry
{
    std::function<void()> act;                     // the player's action
    std::function<GxSprite*()> picture;            // the large picture the new screen shows, once it exists
    std::function<bool(const GxSprite&)> onScreen; // whether the frame just drawn showed it
};

template <typename T> T* innermost()
{
    GxState* state = GxG::get_state().get();
    while (state != nullptr && state->subState != nullptr)
        state = state->subState.get();
    return dynamic_cast<T*>(state);
}

kit::BitmapData& bitmapOf(const GxSprite& sprite)
{
    return *sprite.get_graphic()->bitmap;
}

// Silent, at full HD, the Vava playing first where the game starts on the map.
void setUpGame(const core::ClassInfo* first)
{
    Reg::resetForTests();
    Reg::soundVolume = 0;
    Reg::musicVolume = 0;
    Reg::playerOne = first == &vava::GameState::CLASS_INFO() ? "Vava" : "Pigs";
    Reg::playerTwo = "Pigs";
    support::useFullHdDisplay();
}

// A game started from the title (no first state) has reached it.
bool firstStateShows(support::GameDriver& driver, const core::ClassInfo* first)
{
    return first != nullptr ||
           driver.runUntil([] { return dynamic_cast<vava::TitleState*>(GxG::get_state().get()) != nullptr; }, 60);
}

// The credits opened from the title at rest; the page shows once it has risen into the screen.
Entry creditsFromTheTitle(support::GameDriver& driver)
{
    driver.step(120);
    auto* title = dynamic_cast<vava::TitleState*>(GxG::get_state().get());
    return Entry{[title] { title->showCredits(); },
                 []() -> GxSprite*
                 {
                     auto* credits = dynamic_cast<vava::CreditsState*>(GxG::get_state()->subState.get());
                     return credits ? credits->newspaper.get() : nullptr;
                 },
                 [](const GxSprite& page) { return page.y < 1080; }};
}

// Back to the title from the ending while its text types; the title's background shows in its first frame.
Entry titleFromTheEnding(support::GameDriver& driver)
{
    auto* end = dynamic_cast<vava::EndState*>(GxG::get_state().get());
    EXPECT_TRUE(driver.runUntil([&] { return !end->fadingIn && end->endingTypeTxt->typing; }, 30));
    return Entry{[end] { end->backToTitle(); },
                 []() -> GxSprite*
                 {
                     auto* title = dynamic_cast<vava::TitleState*>(GxG::get_state().get());
                     return title ? title->bg.get() : nullptr;
                 },
                 [](const GxSprite&) { return true; }};
}

// The story screen of the lake, clicked on the map once the first turn's banner is gone, the pointer resting
// on the pin first; its region picture shows once it fades in.
Entry storyFromThePin(support::GameDriver& driver)
{
    EXPECT_TRUE(driver.runUntil([&] { return innermost<vava::PlayerTurnState>() != nullptr; }, 5));
    driver.step(60);
    driver.pressKey(GxKey::ENTER);
    EXPECT_TRUE(driver.runUntil([&] { return innermost<vava::GameState>() != nullptr; }, 3));
    driver.step(60);
    auto* map = innermost<vava::GameState>();
    const auto& pin = map->lake->pin;
    const double x = pin->x + pin->width / 2, y = pin->y + pin->height / 2;
    driver.moveMouse(x, y);
    driver.step(2);
    return Entry{[&driver, x, y]
                 {
                     driver.queueButton(x, y, true);
                     driver.step();
                     driver.queueButton(x, y, false);
                 },
                 []() -> GxSprite*
                 {
                     auto* story = innermost<vava::StoryState>();
                     return story ? story->regionChoice.get() : nullptr;
                 },
                 [](const GxSprite& region) { return region.alpha > 0; }};
}

// The day's page, opened as in play once the story screen of the day's last turn, at rest, has faded out to
// the map; the page slides in after its delay, its paper coming up from below the screen.
Entry newspaperAfterTheDaysLastStory(support::GameDriver& driver)
{
    storyFromThePin(driver).act();
    vava::StoryState* story = nullptr;
    EXPECT_TRUE(driver.runUntil(
        [&]
        {
            story = innermost<vava::StoryState>();
            return story != nullptr && !story->transitioning;
        },
        5));
    driver.step(60);
    Reg::curDay = 1;
    Reg::turnsTaken = Reg::PLAYERS_PER_TURN - 1;
    return Entry{[story] { story->backToGameState(); },
                 []() -> GxSprite*
                 {
                     auto* paper = innermost<vava::NewspaperState>();
                     return paper && paper->newspaper ? paper->newspaper->newspaperBg.get() : nullptr;
                 },
                 [](const GxSprite& page) { return page.y < 1080; }};
}

// The pictures a screen asks for ahead are decoded on the kit's background decoder: with the worker given the
// time it needs (waited for before each frame), the way into the screen, the frame that first shows its large
// picture included, decodes none of them on the main thread.
TEST(ScreenEntry, TheWayIntoAScreenDecodesNoneOfItsPicturesOnTheMainThread)
{
    const struct
    {
        const char* label;
        const core::ClassInfo* first; // the game's first state (null: the title)
        std::function<Entry(support::GameDriver&)> reach;
        // Small pictures of the engine's own, decoded where they are made: the default picture a button or a
        // sprite is made over before it takes its own, the cursor. The screen's own pictures add to these.
        int builtIn = 0;
    } CASES[] = {
        {"the title from the ending", &vava::EndState::CLASS_INFO(), titleFromTheEnding, 6},
        {"the credits' page, no pointer over the button", nullptr, creditsFromTheTitle},
        {"the settings' panel, the pointer over the button first", nullptr,
         [](support::GameDriver& driver)
         {
             driver.step(120);
             auto* title = dynamic_cast<vava::TitleState*>(GxG::get_state().get());
             const GxButton& button = *title->btnOptions;
             driver.moveMouse(button.x + button.get_width() / 2, button.y + button.get_height() / 2);
             driver.step(2);
             return Entry{[title] { title->showSettings(); },
                          []() -> GxSprite*
                          {
                              auto* settings = dynamic_cast<vava::SettingsState*>(GxG::get_state()->subState.get());
                              return settings ? settings->settingsBox.get() : nullptr;
                          },
                          [](const GxSprite& panel) { return panel.alpha > 0; }};
         },
         3},
        {"the story screen's region, the pointer over its pin first", &vava::GameState::CLASS_INFO(), storyFromThePin,
         3},
    };
    for (const auto& c : CASES)
    {
        setUpGame(c.first);
        support::GameDriver driver(c.first, true);
        ASSERT_TRUE(firstStateShows(driver, c.first)) << c.label;
        const Entry entry = c.reach(driver);
        kit::BackgroundDecoder::drain();
        const std::int64_t acting = kit::ImageDecoder::decodesOnThisThread();
        entry.act();
        GxSprite* shown = nullptr;
        std::int64_t showing = -1;
        for (int frame = 0; frame < 120 && !shown; ++frame)
        {
            kit::BackgroundDecoder::drain();
            const std::int64_t before = kit::ImageDecoder::decodesOnThisThread();
            driver.step();
            if (GxSprite* picture = entry.picture(); picture && entry.onScreen(*picture))
            {
                shown = picture;
                showing = kit::ImageDecoder::decodesOnThisThread() - before;
            }
        }
        ASSERT_NE(shown, nullptr) << c.label;
        EXPECT_LE(showing, c.builtIn) << c.label;
        EXPECT_EQ(kit::ImageDecoder::decodesOnThisThread() - acting, c.builtIn) << c.label << ": the way in";
        EXPECT_TRUE(bitmapOf(*shown).textureReady()) << c.label;
        Reg::resetForTests();
        vava::Util::useRealDisplay();
    }
}

TEST(ScreenEntry, ALargePictureIsUploadedBeforeTheFrameThatFirstShowsIt)
{
    const struct
    {
        const char* label;
        const core::ClassInfo* first; // the game's first state (null: the title)
        std::function<Entry(support::GameDriver&)> reach;
    } CASES[] = {
        {"the credits' page over the title", nullptr, creditsFromTheTitle},
        {"the title's background after the ending", &vava::EndState::CLASS_INFO(), titleFromTheEnding},
        {"the newspaper's page after the day's last story screen", &vava::GameState::CLASS_INFO(),
         newspaperAfterTheDaysLastStory},
    };
    for (const auto& c : CASES)
    {
        setUpGame(c.first);
        support::GameDriver driver(c.first, true);
        ASSERT_TRUE(firstStateShows(driver, c.first)) << c.label;
        const Entry entry = c.reach(driver);
        kit::Stage& stage = driver.harness().stage();
        entry.act();
        // Every frame of the way in, the one that first shows the picture included, uploads less than it.
        GxSprite* shown = nullptr;
        std::int64_t largest = 0;
        for (int frame = 0; frame < 120 && !shown; ++frame)
        {
            driver.step();
            largest = std::max(largest, stage.lastUploadedTexels());
            if (GxSprite* picture = entry.picture(); picture && entry.onScreen(*picture))
                shown = picture;
        }
        ASSERT_NE(shown, nullptr) << c.label;
        const kit::BitmapData& bitmap = bitmapOf(*shown);
        EXPECT_TRUE(bitmap.textureReady()) << c.label;
        EXPECT_LT(largest, std::int64_t{bitmap.get_width()} * bitmap.get_height()) << c.label;
        Reg::resetForTests();
        vava::Util::useRealDisplay();
    }
}
} // namespace
