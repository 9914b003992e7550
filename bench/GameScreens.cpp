#include "GameScreens.h"

#include "vava/Reg.h"
#include "vava/entities/Region.h"
#include "vava/entities/hud/Pin.h"
#include "vava/states/CreditsState.h"
#include "vava/states/EndState.h"
#include "vava/states/GameState.h"
#include "vava/states/NewspaperState.h"
#include "vava/states/PausedState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/states/SettingsState.h"
#include "vava/states/StoryState.h"
#include "vava/states/TitleState.h"
#include "vava/util/TypeText.h"
#include "vava/util/Util.h"

#include "kit/BitmapData.h"

#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/GxSubState.h"
#include "gx/input/keyboard/GxKey.h"

#include <sys/resource.h>

#include <cstdio>
#include <stdexcept>

namespace bench
{
namespace
{
using vava::Reg;

template <typename T> T* innermostAs(support::GameDriver& driver)
{
    return dynamic_cast<T*>(driver.innermost());
}

void useFullHdDisplay()
{
    auto state = std::make_shared<kit::StageDisplayState>(kit::StageDisplayState::NORMAL);
    vava::Util::Display display;
    display.screenWidth = [] { return 1920.0; };
    display.screenHeight = [] { return 1080.0; };
    display.displayState = [state] { return *state; };
    display.setDisplayState = [state](kit::StageDisplayState s) { *state = s; };
    display.resizeWindow = [](std::int32_t, std::int32_t) {};
    vava::Util::setDisplay(std::move(display));
}

void quietGame()
{
    Reg::resetForTests();
    Reg::soundVolume = 0;
    Reg::musicVolume = 0;
    useFullHdDisplay();
    vava::TitleState::exitProgram = [](int) {};
    vava::PausedState::exitProgram = [](int) {};
}

// A sprite's picture as it is now, premultiplied, where it is drawn.
RawScreen::Picture pictureOf(GxSprite& sprite, bool changes)
{
    RawScreen::Picture p;
    const std::shared_ptr<kit::BitmapData> pixels = sprite.updateFramePixels();
    p.width = pixels->get_width();
    p.height = pixels->get_height();
    p.x = sprite.x;
    p.y = sprite.y;
    p.alpha = sprite.alpha;
    p.changes = changes;
    p.rgba.reserve(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
    for (const std::uint32_t argb : pixels->pixels())
    {
        const std::uint32_t a = argb >> 24;
        for (const int shift : {16, 8, 0})
            p.rgba.push_back(static_cast<std::uint8_t>(((argb >> shift) & 0xFF) * a / 255));
        p.rgba.push_back(static_cast<std::uint8_t>(a));
    }
    return p;
}

void require(bool reached, const std::string& what)
{
    if (!reached)
        throw std::runtime_error("benchmark: " + what + " not reached");
}

GameScreen title()
{
    quietGame();
    auto driver = std::make_unique<support::GameDriver>(nullptr, true);
    require(driver->runUntil([] { return dynamic_cast<vava::TitleState*>(GxG::get_state().get()) != nullptr; }, 30),
            "title");
    driver->step(180);
    return {std::move(driver), {}, {}};
}

GameScreen titleWith(const std::function<std::shared_ptr<GxSubState>()>& overlay)
{
    GameScreen screen = title();
    GxG::get_state()->openSubState(overlay());
    screen.driver->step(180);
    return screen;
}

GameScreen newspaperAtRest()
{
    auto driver = mapAtRest(true);
    Reg::curDay = 1;
    Reg::turnsTaken = 2;
    Reg::openedNewspaper = true;
    innermostAs<vava::GameState>(*driver)->openSubState(std::make_shared<vava::NewspaperState>());
    Reg::curDay = 2;
    driver->step(180);
    require(innermostAs<vava::NewspaperState>(*driver) != nullptr, "newspaper");
    return {std::move(driver), {}, {}};
}

GameScreen pauseOverStory()
{
    GameScreen screen = storyWhileTyping(true);
    screen.driver->pressKey(GxKey::P);
    screen.driver->step(180);
    require(innermostAs<vava::PausedState>(*screen.driver) != nullptr, "pause");
    return {std::move(screen.driver), {}, {}};
}

GameScreen endingWhileTyping()
{
    quietGame();
    Reg::playerOne = "Pigs";
    auto driver = std::make_unique<support::GameDriver>(&vava::EndState::CLASS_INFO(), true);
    auto* end = dynamic_cast<vava::EndState*>(GxG::get_state().get());
    require(end != nullptr && driver->runUntil([&] { return !end->fadingIn && end->endingTypeTxt->typing; }, 30),
            "ending text");
    GameScreen screen{std::move(driver), {}, {}};
    screen.keepGoing = [end]
    {
        if (!end->endingTypeTxt->typing)
        {
            end->endingTypeTxt->resetText("And so the week ended, as weeks do, with everybody a little wiser.");
            end->endingTypeTxt->start(0.03, true);
        }
    };
    return screen;
}
} // namespace

std::unique_ptr<support::GameDriver> mapAtRest(bool render)
{
    quietGame();
    Reg::playerOne = "Vava";
    Reg::playerTwo = "Pigs";
    auto driver = std::make_unique<support::GameDriver>(&vava::GameState::CLASS_INFO(), render);
    require(driver->runUntil([&] { return innermostAs<vava::PlayerTurnState>(*driver) != nullptr; }, 5), "banner");
    driver->step(60);
    driver->pressKey(GxKey::ENTER);
    require(driver->runUntil([&] { return innermostAs<vava::GameState>(*driver) != nullptr; }, 3), "map");
    driver->step(60);
    return driver;
}

GameScreen storyWhileTyping(bool render)
{
    auto driver = mapAtRest(render);
    auto* map = innermostAs<vava::GameState>(*driver);
    const auto& pin = map->lake->pin;
    driver->click(pin->x + pin->width / 2, pin->y + pin->height / 2);
    require(driver->runUntil([&] { return innermostAs<vava::StoryState>(*driver) != nullptr; }, 2), "story");
    auto* story = innermostAs<vava::StoryState>(*driver);
    // Pick a choice, so the result text types.
    require(driver->runUntil([&] { return story->choiceOneBox && story->choiceOneBox->y < 1000; }, 5), "choices");
    const auto& box = story->choiceOneBox;
    driver->click(box->x + box->width / 2, box->y + box->height / 2);
    require(driver->runUntil([&] { return story->storyTypeTxt && story->storyTypeTxt->typing; }, 5), "typing");
    GameScreen screen{std::move(driver), {}, {}};
    // Over the kept map and veil: the frame's back, the art, the text box, the typed text and the frame.
    screen.pictures = [story]
    {
        return std::vector<RawScreen::Picture>{pictureOf(*story->storyFrameBg, false),
                                               pictureOf(*story->storyArt, false),
                                               pictureOf(*story->storyTxtBox, false),
                                               pictureOf(*story->storyTypeTxt, true),
                                               pictureOf(*story->storyFrame, false)};
    };
    screen.keepGoing = [story]
    {
        if (!story->storyTypeTxt->typing)
        {
            story->storyTypeTxt->resetText(story->txtStory.substr(0, 300));
            story->storyTypeTxt->start(0.03, true);
        }
    };
    return screen;
}

std::vector<GameScreenRecipe> gameScreens()
{
    return {
        {"title", title},
        {"town map at rest", [] { return GameScreen{mapAtRest(true), {}, {}}; }},
        {"story while typing", [] { return storyWhileTyping(true); }},
        {"newspaper at rest", newspaperAtRest},
        {"pause over story", pauseOverStory},
        {"settings", [] { return titleWith([] { return std::make_shared<vava::SettingsState>(vava::ESettingsType::Title); }); }},
        {"ending while typing", endingWhileTyping},
        {"credits", [] { return titleWith([] { return std::make_shared<vava::CreditsState>(); }); }},
    };
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t)
    { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : 0;
}
} // namespace bench
