// Plays one game with pauses for looking and writes a picture of every screen into the folder given as the
// only argument: the title with its credits and settings, player selection, introduction, map, turn banner,
// story, pause, each day's newspaper, the computer's turn and the ending. Run it under a display (scripts/screenshots).
// With MARROWICK_SCREENSHOT_PAGES set it writes every newspaper page instead, both editions of each day; with
// MARROWICK_SCREENSHOT_STORIES every story picture beside the first sentence of its text, both sides' two choices at
// each region.
#include "support/GameDriver.h"
#include "support/GamePlayer.h"

#include "vava/Reg.h"
#include "vava/entities/Newspaper.h"
#include "vava/entities/Region.h"
#include "vava/enumeration/EChoice.h"
#include "vava/states/EndState.h"
#include "vava/states/GameState.h"
#include "vava/states/NewspaperState.h"
#include "vava/states/PausedState.h"
#include "vava/states/PlayerSelectState.h"
#include "vava/states/StoryState.h"
#include "vava/states/TitleState.h"
#include "vava/util/StatsUtil.h"
#include "vava/util/TypeText.h"

#include "gx/GxG.h"
#include "gx/GxState.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/ui/GxButton.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace
{
bool onTitle()
{
    auto* title = dynamic_cast<vava::TitleState*>(GxG::get_state().get());
    return title != nullptr && title->subState == nullptr;
}

// Which picture a screen gives, or empty when it gives none (yet).
std::string shotName(GxState* screen, double secondsOnScreen)
{
    const std::string name = support::GamePlayer::nameOf(screen);
    if (auto* select = dynamic_cast<vava::PlayerSelectState*>(screen))
        return secondsOnScreen >= 1.0 ? name + (select->selNumPlayers ? "-side" : "-players") : "";
    if (auto* map = dynamic_cast<vava::GameState*>(screen))
    {
        if (secondsOnScreen < 0.6 || map->transitioning)
            return secondsOnScreen >= 1.5 && map->transitioning ? "GameState-opening" : "";
        if (map->pickingForCpu && map->moveCpuIconCnt >= 2)
            return "GameState-computer-turn";
        return vava::Reg::curDay > 1 ? "GameState-later-day" : "GameState";
    }
    if (auto* story = dynamic_cast<vava::StoryState*>(screen))
    {
        if (secondsOnScreen < 1.5)
            return "";
        return name + (story->cpuTurn ? "-computer" : "") + "-phase" + std::to_string(static_cast<int>(story->state));
    }
    if (auto* news = dynamic_cast<vava::NewspaperState*>(screen))
    {
        // One picture of each day's page, named by the page's day picture, once the page has slid in.
        const GxSprite* picture = news->newspaper ? news->newspaper->headlinePic.get() : nullptr;
        if (secondsOnScreen < 1.2 || picture == nullptr || !picture->graphic || !picture->graphic->assetsKey)
            return "";
        return name + "-" + std::filesystem::path(*picture->graphic->assetsKey).stem().string();
    }
    if (auto* end = dynamic_cast<vava::EndState*>(screen))
    {
        if (end->fadingIn)
            return secondsOnScreen >= 1.6 ? "EndState-opening" : "";
        return secondsOnScreen >= 4.0 ? "EndState-text" : "";
    }
    return secondsOnScreen >= 1.2 ? name : "";
}

/// Plays on until the map is the innermost screen, its opening and first turn banner gone; the map, or null.
vava::GameState* reachMap(support::GameDriver& driver, support::GamePlayer& player)
{
    const bool onMap = player.playUntil(
        [&] {
            auto* map = dynamic_cast<vava::GameState*>(GxG::get_state().get());
            return map != nullptr && !map->transitioning && driver.innermost() == map;
        },
        60);
    if (!onMap)
    {
        std::fprintf(stderr, "the map did not open: %s\n", player.failure().c_str());
        return nullptr;
    }
    return dynamic_cast<vava::GameState*>(GxG::get_state().get());
}

/// Every newspaper page, both editions of the days that have two, each opened over the map as the map opens it,
/// once the first turn banner has gone (the tour itself shows only the pages its one game earns).
template <typename Shoot>
bool shootEveryPage(support::GameDriver& driver, support::GamePlayer& player, const Shoot& shoot)
{
    if (reachMap(driver, player) == nullptr)
        return false;
    for (int day = 1; day <= vava::Reg::DAYS_PER_GAME; ++day)
        for (const bool pigsLead : {true, false})
        {
            if ((day == 1 || day == 4) && !pigsLead)
                continue; // one page whoever leads
            vava::Reg::stats = std::make_shared<vava::StatsUtil>(); // even stats: the Vava leads
            if (pigsLead)
                vava::Reg::stats->repPigs = 18;
            vava::Reg::curDay = day;
            GxState* under = driver.innermost();
            under->openSubState(std::make_shared<vava::NewspaperState>());
            driver.step(100);
            shoot(driver.innermost(), 2);
            under->closeSubState();
            driver.step(5);
        }
    return true;
}

/// Every region's story for both sides and both main choices, opened over the map as the map opens it, with the
/// choice made and the first sentence of its result typed beside its picture.
template <typename ShootAs>
bool shootEveryStory(support::GameDriver& driver, support::GamePlayer& player, const ShootAs& shootAs)
{
    vava::GameState* map = reachMap(driver, player);
    if (map == nullptr)
        return false;
    for (const std::shared_ptr<vava::Region>& region : map->allRegions())
        for (const char* side : {"Vava", "Pigs"})
            for (const vava::EChoice choice : {vava::EChoice::One, vava::EChoice::Two})
            {
                vava::Reg::curPlayer = side;
                map->showStoryState(region->regionEnum, region);
                driver.step(90);
                auto* story = dynamic_cast<vava::StoryState*>(driver.innermost());
                if (story == nullptr)
                {
                    std::fprintf(stderr, "no story screen opened at %s\n", region->regionEnum.c_str());
                    return false;
                }
                story->loadChoice(choice);
                driver.step(90);
                for (int frame = 0; frame < 3600 && story->storyTypeTxt->typing; ++frame)
                    driver.step(1);
                driver.step(10);
                shootAs("StoryState-" + region->regionEnum + "-" + side + (choice == vava::EChoice::One ? "A" : "B"));
                map->closeSubState();
                vava::Reg::inStoryState = false; // as the story screen's own way out leaves it
                driver.step(5);
            }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder for the pictures>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    vava::TitleState::exitProgram = [](int) {};
    vava::PausedState::exitProgram = [](int) {};

    support::GameDriver driver(nullptr, true);
    std::set<std::string> taken;
    int written = 0;
    const auto shootAs = [&](const std::string& name) {
        if (name.empty() || !taken.insert(name).second)
            return;
        char file[32];
        std::snprintf(file, sizeof file, "%02d-", ++written);
        const std::string path = (folder / (file + name + ".png")).string();
        if (driver.screenshot(path))
            std::printf("%s\n", path.c_str());
        else
            std::fprintf(stderr, "could not write %s\n", path.c_str());
    };
    const auto shoot = [&](GxState* screen, double secondsOnScreen) {
        shootAs(screen == nullptr ? "" : shotName(screen, secondsOnScreen));
    };

    // The title and its two overlays, opened on purpose; then a whole game with a player who pauses.
    support::GamePlayer::Options options;
    options.seed = 3;
    options.mischief = false;
    options.linger = 1.8;
    options.onFrame = shoot;
    support::GamePlayer player(driver, options);
    driver.step(90);
    shoot(driver.innermost(), 2);
    auto* title = dynamic_cast<vava::TitleState*>(GxG::get_state().get());
    for (GxButton* button : {title->btnCredits.get(), title->btnOptions.get()})
    {
        driver.click(button->x + button->width / 2, button->y + button->height / 2);
        player.playUntil([&] { return onTitle(); }, 30);
        driver.step(30);
    }

    if (std::getenv("MARROWICK_SCREENSHOT_PAGES") != nullptr)
    {
        options.twoPlayers = true; // no computer turn runs under the pages
        support::GamePlayer toMap(driver, options);
        return shootEveryPage(driver, toMap, shoot) ? 0 : 1;
    }
    if (std::getenv("MARROWICK_SCREENSHOT_STORIES") != nullptr)
    {
        options.twoPlayers = true;
        support::GamePlayer toMap(driver, options);
        return shootEveryStory(driver, toMap, shootAs) ? 0 : 1;
    }

    options.mischief = true;
    support::GamePlayer game(driver, options);
    const bool ended = game.playUntil([&] { return game.record().endings > 0 && onTitle(); }, 4000);
    if (!ended)
        std::fprintf(stderr, "the tour did not finish: %s\n", game.failure().c_str());
    std::printf("%d pictures in %s\n", written, folder.string().c_str());
    return ended ? 0 : 1;
}
