// Entering a screen: the pictures it shows first are uploaded before the frame that first shows them, a
// share a frame while the screen before it fades or while they wait off screen, so no frame of the way in
// uploads a large picture whole.
#include "support/FullHdDisplay.h"
#include "support/GameDriver.h"

#include "vava/Reg.h"
#include "vava/states/CreditsState.h"
#include "vava/states/EndState.h"
#include "vava/states/TitleState.h"
#include "vava/util/TypeText.h"
#include "vava/util/Util.h"

#include "kit/BitmapData.h"
#include "kit/Stage.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"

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

kit::BitmapData& bitmapOf(const GxSprite& sprite)
{
    return *sprite.get_graphic()->bitmap;
}

TEST(ScreenEntry, ALargePictureIsUploadedBeforeTheFrameThatFirstShowsIt)
{
    const struct
    {
        const char* label;
        const core::ClassInfo* first; // the game's first state (null: the title)
        std::function<Entry(support::GameDriver&)> reach;
    } CASES[] = {
        {"the credits' page over the title", nullptr,
         [](support::GameDriver& driver)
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
         }},
        {"the title's background after the ending", &vava::EndState::CLASS_INFO(),
         [](support::GameDriver& driver)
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
         }},
    };
    for (const auto& c : CASES)
    {
        Reg::resetForTests();
        Reg::soundVolume = 0;
        Reg::musicVolume = 0;
        Reg::playerOne = "Pigs";
        support::useFullHdDisplay();
        support::GameDriver driver(c.first, true);
        if (!c.first)
        {
            ASSERT_TRUE(
                driver.runUntil([] { return dynamic_cast<vava::TitleState*>(GxG::get_state().get()) != nullptr; }, 60))
                << c.label;
        }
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
