/*
 * Plays the game by making one decision after another until the caller's condition holds.
 * playUntil repeats act, which takes the innermost screen, picks a handler by its type and then
 * lets a random number of frames pass. Handlers send their clicks and keys through the driver,
 * which runs frames, so a screen may be gone when they return. observe has to follow the frames
 * that are run: it notices a new screen, records it and restarts the time used both for lingering
 * and for spotting a hang.
 */
#include "support/GamePlayer.h"

#include "vava/Reg.h"
#include "vava/entities/Newspaper.h"
#include "vava/entities/Region.h"
#include "vava/entities/hud/Pin.h"
#include "vava/states/CreditsState.h"
#include "vava/states/EndState.h"
#include "vava/states/GameState.h"
#include "vava/states/IntroState.h"
#include "vava/states/NewspaperState.h"
#include "vava/states/PausedState.h"
#include "vava/states/PlayerSelectState.h"
#include "vava/states/PlayerTurnState.h"
#include "vava/states/SettingsState.h"
#include "vava/states/StoryState.h"
#include "vava/states/TitleState.h"

#include "gx/GxG.h"
#include "gx/GxObject.h"
#include "gx/GxSprite.h"
#include "gx/GxState.h"
#include "gx/system/GxSound.h"
#include "gx/input/keyboard/GxKey.h"
#include "gx/text/GxText.h"
#include "gx/ui/GxButton.h"

#include "core/ClassRegistry.h"

#include <algorithm>
#include <memory>

namespace support
{
namespace
{
// Longer than any screen keeps a player who keeps pressing on.
constexpr double STUCK_SECONDS = 240;

// What a stuck screen waits for, where the screen shows it.
std::string detail(GxState* screen)
{
    if (auto* paper = dynamic_cast<vava::NewspaperState*>(screen))
        return std::string(", tweeningOut ") + (paper->tweeningOut ? "1" : "0") + ", music change " +
               (paper->newspaper && paper->newspaper->musicTweening ? "1" : "0") + ", layer one " +
               (vava::Reg::musicGameLayer01 ? (vava::Reg::musicGameLayer01->get_playing() ? "playing" : "still") : "none") +
               " at " + std::to_string(vava::Reg::musicGameLayer01 ? vava::Reg::musicGameLayer01->get_volume() : -1);
    if (auto* story = dynamic_cast<vava::StoryState*>(screen))
        return ", story phase " + std::to_string(static_cast<int>(story->state)) +
               (story->cpuTurn ? ", computer" : ", human") + (story->transitioning ? ", transitioning" : "");
    return "";
}

// Null when the screen is of another type, which act uses as its test. The handlers dereference
// the result unchecked, and that holds only because act has already matched the type.
template <typename T> T* as(GxState& screen)
{
    return dynamic_cast<T*>(&screen);
}

// Whether an object can be clicked: present, shown and at least partly on screen.
bool clickable(const GxSprite* object)
{
    // Anything at 5% opacity or less counts as hidden, so a button just starting to fade in is
    // left alone.
    if (object == nullptr || !object->visible || !object->exists || object->alpha <= 0.05)
        return false;
    // An object at x -100 with width 100 ends at 0 and counts as off screen; at x -99 its last
    // column is enough.
    return object->x + object->width > 0 && object->x < 1920 && object->y + object->height > 0 &&
           object->y < 1080;
}
} // namespace

GamePlayer::GamePlayer(GameDriver& driver, Options options)
    : _driver(driver), _options(options), _random(options.seed)
{
}

std::string GamePlayer::nameOf(const GxState* screen)
{
    if (screen == nullptr)
        return "none";
    return screen->classInfo()->simpleName();
}

bool GamePlayer::chance(double probability)
{
    // Takes a number from the one seeded generator. Callers test the option before the chance, so
    // with the option off nothing is drawn and the same seed plays a different game.
    return std::uniform_real_distribution<double>(0, 1)(_random) < probability;
}

int GamePlayer::pick(int count)
{
    // Gives 0 to count - 1, so count must be at least 1. The standard leaves the distribution's
    // algorithm open, so one seed can play differently with another standard library.
    return std::uniform_int_distribution<int>(0, count - 1)(_random);
}

void GamePlayer::observe()
{
    GxState* screen = _driver.innermost();
    _record.highestDay = std::max(_record.highestDay, vava::Reg::curDay);
    // Screens are told apart by address, not by class. When a pause over a story closes, the story
    // is innermost again and is recorded a second time, so stories can exceed the turns played.
    if (screen == _lastScreen)
    {
        if (_options.onFrame)
            _options.onFrame(screen, _driver.seconds() - _lastScreenSince);
        return;
    }
    _lastScreen = screen;
    _lastScreenSince = _driver.seconds();
    if (screen == nullptr)
        return;
    const std::string name = nameOf(screen);
    _record.screens.push_back(name);
    if (name == "NewspaperState")
        ++_record.newspapers;
    else if (name == "PlayerTurnState")
        ++_record.turnBanners;
    else if (name == "StoryState")
        ++_record.stories;
    else if (name == "PausedState")
        ++_record.pauses;
    else if (name == "SettingsState")
        ++_record.settings;
    else if (name == "CreditsState")
        ++_record.credits;
    else if (name == "EndState")
        ++_record.endings;
}

void GamePlayer::wait(int maxFrames)
{
    // Both ends are included: wait(15) runs 0 to 15 frames, at most a quarter of a second.
    const int frames = maxFrames <= 0 ? 0 : pick(maxFrames + 1);
    for (int i = 0; i < frames; ++i)
    {
        _driver.step();
        observe();
    }
}

void GamePlayer::clickOn(const GxSprite* object)
{
    if (!clickable(object))
    {
        wait(5);
        return;
    }
    // Somewhere in the middle half of the object, clamped to the screen.
    const double fx = 0.35 + 0.3 * std::uniform_real_distribution<double>(0, 1)(_random);
    // Both factors lie between 0.35 and 0.65, so an object at x 100 with width 200 is clicked
    // between 170 and 230, away from its edges.
    const double fy = 0.35 + 0.3 * std::uniform_real_distribution<double>(0, 1)(_random);
    const double x = std::clamp(object->x + object->width * fx, 0.0, 1919.0);
    const double y = std::clamp(object->y + object->height * fy, 0.0, 1079.0);
    // moveMouse runs a frame that may destroy the object or the screen. The raw pointers would not
    // show that; the weak ones do.
    const std::weak_ptr<const GxBasic> target = object->weak_from_this();
    GxState* screen = _driver.innermost();
    const std::weak_ptr<const GxBasic> seen = screen != nullptr ? screen->weak_from_this() : std::weak_ptr<GxBasic>();
    _driver.moveMouse(x, y);
    observe();
    // The move took a frame: a person clicks only on the screen they aimed at, once they have seen the next
    // one (a click meant for the title's Play must not land on whatever replaced the title meanwhile).
    const std::shared_ptr<const GxBasic> stillSeen = seen.lock();
    // The order matters: clickable may read the object only once target is known to be alive. It
    // is asked again because the object can be hidden or slide away during the move.
    if (!stillSeen || stillSeen.get() != _driver.innermost() || target.expired() || !clickable(object))
        return;
    _driver.click(x, y);
    observe();
}

void GamePlayer::clickAnywhere()
{
    _driver.click(pick(1920), pick(1080));
    observe();
}

void GamePlayer::strayKey()
{
    static const std::int32_t KEYS[] = {GxKey::A, GxKey::TAB, GxKey::SPACE, GxKey::ENTER,
                                        GxKey::LEFT, GxKey::UP, GxKey::Z, GxKey::NINE};
    _driver.pressKey(KEYS[pick(static_cast<int>(std::size(KEYS)))]);
    observe();
}

void GamePlayer::confirmOrClick()
{
    switch (pick(4))
    {
    case 0:
        _driver.pressKey(GxKey::ENTER);
        break;
    case 1:
        _driver.pressKey(GxKey::SPACE);
        break;
    default:
        clickAnywhere();
        break;
    }
    observe();
}

// Time is checked between actions only, and one act can run many frames, so play may end somewhat
// past the limit. done is asked first in each round, so a condition met during the last action
// still counts as success.
bool GamePlayer::playUntil(const std::function<bool()>& done, double maxSeconds)
{
    _failure.clear();
    // The allowance starts now: called at 100 s with maxSeconds 60, it gives up after 160 s.
    const double limit = _driver.seconds() + maxSeconds;
    observe();
    while (!done())
    {
        if (_driver.seconds() > limit)
        {
            _failure = "no end after " + std::to_string(maxSeconds) + " s, on " + nameOf(_driver.innermost());
            return false;
        }
        if (_driver.seconds() - _lastScreenSince > STUCK_SECONDS)
        {
            _failure = "stuck on " + nameOf(_driver.innermost()) + " for " + std::to_string(STUCK_SECONDS) +
                       " s, day " + std::to_string(vava::Reg::curDay) + ", turns " +
                       std::to_string(vava::Reg::turnsTaken) + detail(_driver.innermost());
            return false;
        }
        act();
    }
    return true;
}

void GamePlayer::act()
{
    observe();
    GxState* screen = _driver.innermost();
    if (screen == nullptr || _driver.seconds() - _lastScreenSince < _options.linger)
    {
        _driver.step();
        observe();
        return;
    }
    // A page waiting for its music sting to end takes no input: wait for the sting (in game time, the
    // driver's sound keeps its clock) without counting it as time stuck on one screen.
    if (auto* paper = as<vava::NewspaperState>(*screen); paper != nullptr && paper->newspaper &&
                                                        paper->newspaper->musicTweening)
    {
        _driver.step();
        // This also restarts the linger time, so with a linger of 2 s the player waits about 2 s
        // more once the sting is over. playUntil's overall limit still applies to a sting that
        // does not end.
        _lastScreenSince = _driver.seconds();
        return;
    }
    // The screen reference is not used after its handler returns, because the handler may have
    // closed it; observe below asks the driver again.
    if (as<vava::TitleState>(*screen))
        onTitle(*screen);
    else if (as<vava::PlayerSelectState>(*screen))
        onPlayerSelect(*screen);
    else if (as<vava::GameState>(*screen))
        onMap(*screen);
    else if (as<vava::StoryState>(*screen))
        onStory(*screen);
    else if (as<vava::PausedState>(*screen))
        onPause(*screen);
    else if (as<vava::SettingsState>(*screen))
        onSettings(*screen);
    else if (as<vava::EndState>(*screen))
        onEnding(*screen);
    else if (as<vava::CreditsState>(*screen))
    {
        if (chance(0.5))
            confirmOrClick();
        else
            _driver.pressKey(GxKey::ESCAPE);
    }
    else
    {
        // The introduction, the turn banner and the newspaper all go on with a click, ENTER or SPACE.
        if (_options.mischief && chance(0.1))
            _driver.pressKey(chance(0.5) ? GxKey::P : GxKey::ESCAPE);
        else
            confirmOrClick();
    }
    observe();
    // 40 frames are about 0.67 s and 15 are 0.25 s, so mischievous input is spread over more
    // moments of a screen.
    wait(_options.mischief ? 40 : 15);
}

void GamePlayer::onTitle(GxState& screen)
{
    auto& title = *as<vava::TitleState>(screen);
    // The buttons slide in; wait until Play stands still on the screen.
    if (!clickable(title.btnPlay.get()) || title.btnPlay->y > 1080 - title.btnPlay->height)
    {
        wait(20);
        return;
    }
    // Each chance is rolled only when the one before fails: credits 10%, options 9% (0.1 of 0.9),
    // a stray key about 4% (0.05 of 0.81) and Play about 77%.
    if (_options.mischief && chance(0.1))
        clickOn(title.btnCredits.get());
    else if (_options.mischief && chance(0.1))
        clickOn(title.btnOptions.get());
    else if (_options.mischief && chance(0.05))
        strayKey();
    else
        clickOn(title.btnPlay.get());
}

void GamePlayer::onPlayerSelect(GxState& screen)
{
    auto& select = *as<vava::PlayerSelectState>(screen);
    if (_options.mayAbandon && chance(0.03))
    {
        _driver.pressKey(GxKey::ESCAPE);
        return;
    }
    if (!select.selNumPlayers)
        clickOn(_options.twoPlayers ? select.playersTwo.get() : select.playersOne.get());
    else if (!select.playersChosen)
        clickOn(chance(0.5) ? select.vava.get() : select.pigs.get());
    else
        wait(20);
}

void GamePlayer::onMap(GxState& screen)
{
    auto& map = *as<vava::GameState>(screen);
    if (_options.mischief && chance(0.08))
    {
        _driver.pressKey(chance(0.5) ? GxKey::P : GxKey::ESCAPE);
        return;
    }
    if (_options.mischief && chance(0.05))
    {
        strayKey();
        return;
    }
    const bool computersTurn = vava::Reg::singlePlayer && vava::Reg::playerTwoTurn;
    if (map.transitioning || computersTurn)
    {
        if (_options.mischief && chance(0.1))
            clickAnywhere();
        else
            wait(30);
        return;
    }
    // This local copy shares ownership of the regions, so the chosen one outlives the frames
    // clickOn runs. It must have at least nine entries for pick(9) to stay in range; a null entry
    // just ends this decision.
    const std::vector<std::shared_ptr<vava::Region>> regions = map.allRegions();
    const std::shared_ptr<vava::Region>& region = regions[static_cast<std::size_t>(pick(9))];
    if (!region)
        return;
    // The pin is the surest target; the picture itself is hit by its pixels.
    if (region->pin && chance(0.7))
        clickOn(region->pin.get());
    else
        clickOn(region.get());
}

void GamePlayer::onStory(GxState& screen)
{
    auto& story = *as<vava::StoryState>(screen);
    // Raw pointers are enough, because no frame runs between collecting them and handing one to
    // clickOn.
    std::vector<const GxSprite*> targets;
    for (const GxSprite* box : {static_cast<const GxSprite*>(story.choiceOneBox.get()),
                                static_cast<const GxSprite*>(story.choiceTwoBox.get()),
                                static_cast<const GxSprite*>(story.seBoxOne.get()),
                                static_cast<const GxSprite*>(story.seBoxTwo.get()),
                                static_cast<const GxSprite*>(story.seBoxThree.get())})
        if (clickable(box))
            targets.push_back(box);
    if (_options.mischief && chance(0.06) && clickable(story.backBtn.get()))
    {
        clickOn(story.backBtn.get());
        return;
    }
    if (_options.mischief && chance(0.05))
    {
        _driver.pressKey(chance(0.5) ? GxKey::P : GxKey::ESCAPE);
        return;
    }
    if (_options.mischief && chance(0.05))
    {
        strayKey();
        return;
    }
    // With two boxes showing, each is aimed at 30% of the time and the other 40% goes to
    // confirmOrClick, which always runs when no box shows.
    if (!targets.empty() && chance(0.6))
        clickOn(targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))]);
    else
        confirmOrClick();
}

void GamePlayer::onPause(GxState& screen)
{
    auto& pause = *as<vava::PausedState>(screen);
    if (pause.tweening)
    {
        wait(10);
        return;
    }
    if (_options.mayAbandon && chance(0.02))
    {
        // Counted when the choice is made; clickOn may still hold the click back if the menu
        // changes while the pointer moves.
        ++_record.backToTitle;
        clickOn(pause.toTitleTxt.get());
        return;
    }
    switch (pick(4))
    {
    case 0:
        clickOn(pause.resumeTxt.get());
        break;
    case 1:
        clickOn(pause.settingsTxt.get());
        break;
    case 2:
        _driver.pressKey(GxKey::P);
        break;
    default:
        _driver.pressKey(GxKey::ESCAPE);
        break;
    }
}

void GamePlayer::onSettings(GxState& screen)
{
    auto& settings = *as<vava::SettingsState>(screen);
    // The window size and full-screen choices stay alone: the driver's stage keeps its size.
    switch (pick(6))
    {
    case 0:
        clickOn(settings.musicBackArrow.get());
        break;
    case 1:
        clickOn(settings.soundForwardArrow.get());
        break;
    case 2:
        clickOn(settings.cancelBtn.get());
        break;
    case 3:
        clickOn(settings.confirmBtn.get());
        break;
    // Takes both 4 and 5, so a third of the decisions press ESCAPE while each control above gets a
    // sixth.
    default:
        _driver.pressKey(GxKey::ESCAPE);
        break;
    }
}

void GamePlayer::onEnding(GxState& screen)
{
    (void)screen;
    if (_options.mischief && chance(0.2))
        _driver.pressKey(chance(0.5) ? GxKey::SPACE : GxKey::P);
    else
        confirmOrClick();
}
} // namespace support
