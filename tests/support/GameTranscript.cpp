/*
 * Follows a running game frame by frame, writes what happened as lines of text and collects a
 * fault where the game disagrees with its own story data. The driver's onStep calls observe after
 * each frame. A Turn is opened when a story screen appears, filled in as the story changes phase,
 * then written out and dropped when that screen goes. At each choice the expected text and stats
 * are worked out from the region's record and the stats saved beforehand, then compared with the
 * game's. Newspapers and endings are watched beside this, with weak pointers marking the screens
 * already noted.
 */
#include "support/GameTranscript.h"

#include "vava/Reg.h"
#include "vava/entities/Newspaper.h"
#include "vava/entities/Region.h"
#include "vava/entities/hud/HudText.h"
#include "vava/entities/hud/PigsHud.h"
#include "vava/entities/hud/VavaHud.h"
#include "vava/enumeration/EState.h"
#include "vava/states/EndState.h"
#include "vava/states/GameState.h"
#include "vava/states/NewspaperState.h"
#include "vava/states/StoryState.h"
#include "vava/util/EndingsUtil.h"
#include "vava/util/FortuneTeller.h"

#include "gx/GxBasic.h"
#include "gx/GxG.h"
#include "gx/GxSprite.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/text/GxText.h"

#include <cstdio>

namespace support
{
namespace
{
using core::Dynamic;
using vava::Reg;
using vava::StatsUtil;

std::string textOf(const Dynamic& value)
{
    if (value.isNull())
        return {};
    return value.isString() ? value.asString() : value.toString();
}

std::string statsLine(const StatsUtil& s)
{
    // Five ints take at most 11 characters each; with 24 characters of labels and the final zero
    // that makes 80, which fits.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "PRE %d WRE %d REQ %d PWE %d WWE %d", s.repPigs, s.repVava,
                  s.restaurantQuality, s.wealthPigs, s.wealthVava);
    return buffer;
}

bool sameStats(const StatsUtil& a, const StatsUtil& b)
{
    return a.repPigs == b.repPigs && a.repVava == b.repVava && a.restaurantQuality == b.restaurantQuality &&
           a.wealthPigs == b.wealthPigs && a.wealthVava == b.wealthVava;
}

// The text a side-event result shows for these stats, by the result's type, worked out apart from the
// story screen.
Dynamic expectedResultText(const StatsUtil& stats, const Dynamic& result)
{
    // The branch is judged on the stats as they stood before the result, so the caller passes
    // those and not the stats after its tokens. A type other than the two named falls to the plain
    // resultTxt.
    const std::string type = textOf(result["resultType"]);
    if (type == "HiLowStat")
        return stats.checkHiLowStat(result) ? result["resultHighStatTxt"] : result["resultLowStatTxt"];
    if (type == "ThreeBranch")
        return stats.checkThreeBranchStat(result);
    return result["resultTxt"];
}

const std::string& pictureOf(const GxSprite* sprite)
{
    static const std::string none;
    if (sprite == nullptr || !sprite->graphic || !sprite->graphic->assetsKey)
        return none;
    return *sprite->graphic->assetsKey;
}

vava::GameState* map()
{
    return dynamic_cast<vava::GameState*>(GxG::get_state().get());
}

std::vector<std::string>* deckOf(const std::string& side)
{
    if (!Reg::fortuneTeller)
        return nullptr;
    return side == "Vava" ? &Reg::fortuneTeller->fortunesVava : &Reg::fortuneTeller->fortunesPigs;
}
} // namespace

GameTranscript::GameTranscript(GameDriver& driver) : _driver(driver)
{
    // The driver has one onStep slot, so this replaces a callback set earlier. The lambda holds
    // this, so the destructor must clear the slot, and the driver must outlive the transcript.
    _driver.onStep = [this] { observe(); };
}

GameTranscript::~GameTranscript()
{
    _driver.onStep = nullptr;
}

void GameTranscript::heading(const std::string& text)
{
    line(text);
}

void GameTranscript::line(const std::string& text)
{
    _text += text;
    _text += '\n';
}

void GameTranscript::fault(const std::string& what)
{
    char when[64];
    std::snprintf(when, sizeof when, "at %.2f s, day %d: ", _driver.seconds(), Reg::curDay);
    _faults.push_back(when + what);
}

void GameTranscript::expectStats(const StatsUtil& expected, const std::string& what)
{
    if (Reg::stats && !sameStats(expected, *Reg::stats))
        fault(what + ": the stats are " + statsLine(*Reg::stats) + ", the tokens give " + statsLine(expected));
}

void GameTranscript::observe()
{
    vava::StoryState* story = nullptr;
    GxState* paper = nullptr;
    // Screens come outermost first, so the innermost story is kept. Going through them all, not
    // just the innermost, keeps a turn open while a pause lies over its story.
    for (GxState* screen : _driver.screens())
    {
        if (auto* s = dynamic_cast<vava::StoryState*>(screen))
            story = s;
        else if (dynamic_cast<vava::NewspaperState*>(screen) != nullptr)
            paper = screen;
    }
    // The old turn must end before watchStory runs, which opens a new one only when none is held.
    // The expired test covers a new story placed at the address of a destroyed one, which the
    // plain comparison would take for the same.
    if (_turn && (_turn->screen.expired() || _turn->story != story))
        turnEnded();
    if (story != nullptr)
        watchStory(*story);
    watchNewspaper(paper);
    watchEnding(GxG::get_state().get());
    regionsIdleBetweenTurns();
}

void GameTranscript::watchStory(vava::StoryState& story)
{
    if (!_turn)
    {
        // These copies must date from before the main choice: mainChosen applies the story's
        // tokens to the saved stats and finds a drawn fortune by comparing the decks.
        _turn = std::make_unique<Turn>();
        _turn->screen = story.weak_from_this();
        _turn->story = &story;
        _turn->side = Reg::curPlayer;
        _turn->region = story.regionEnum;
        _turn->computer = story.cpuTurn;
        _turn->day = Reg::curDay;
        if (Reg::stats)
            _turn->statsBefore = *Reg::stats;
        if (const auto* deck = deckOf(_turn->side))
            _turn->deckBefore = *deck;
    }
    Turn& turn = *_turn;
    const auto phase = static_cast<std::int32_t>(story.state);
    // The checks run once for each change of phase; repeating them on later frames would count
    // coverage again and add the same fault every frame.
    if (phase == turn.phase)
        return;
    turn.phase = phase;
    if (story.state == vava::EState::StoryWrite)
        mainChosen(turn);
    else if (story.state == vava::EState::SideEventChoices && Reg::stats)
        // Nothing changes the stats between here and the side choice.
        turn.statsBefore = *Reg::stats;
    else if (story.state == vava::EState::SideEventResult)
        sideChosen(turn);
}

void GameTranscript::mainChosen(Turn& turn)
{
    vava::StoryState& story = *turn.story;
    const bool vava = turn.side == "Vava";
    const auto& art = vava ? story.region->artVava : story.region->artPigs;
    const std::string& shown = pictureOf(story.storyArt.get());
    // The choice made is read from the picture on show: the first artwork means One, and anything
    // else is taken as Two, with a fault when it matches neither.
    const std::size_t index = shown == art[0] ? 0 : 1;
    if (shown != art[0] && shown != art[1])
        fault("the result picture " + shown + " is neither choice's");
    turn.main = index == 0 ? "One" : "Two";

    const Dynamic& record = vava ? story.region->storyVava : story.region->storyPigs;
    std::string raw = textOf(record[index == 0 ? "choiceOneResult" : "choiceTwoResult"]);
    const std::vector<std::string>* deck = deckOf(turn.side);
    const bool fortuneDue = turn.region == "WitchsHut" && index == 1 && !turn.deckBefore.empty();
    // Fortunes are drawn from the back. A deck that goes from 12 entries to 11 has given up its
    // twelfth, which the saved copy still holds; any other change in size is a fault.
    if (deck != nullptr && deck->size() + 1 == turn.deckBefore.size())
    {
        turn.fortune = turn.deckBefore.back();
        ++_coverage.fortunes;
    }
    else if (deck != nullptr && deck->size() != turn.deckBefore.size())
        fault("the " + turn.side + " fortune deck went from " + std::to_string(turn.deckBefore.size()) + " to " +
              std::to_string(deck->size()));
    // Compares due with drawn, so both a missing fortune and an unexpected one are reported. One
    // is due for the second choice at WitchsHut if the deck had entries left.
    if (fortuneDue != !turn.fortune.empty())
        fault(std::string(fortuneDue ? "no fortune drawn" : "a fortune drawn") + " for main choice " + turn.main +
              " at " + turn.region);
    if (!turn.fortune.empty())
        raw += " " + turn.fortune;

    // parseText returns the text to show and also applies its tokens to the stats it is called on,
    // hence the copy. The fortune is appended beforehand so that tokens in it count too.
    StatsUtil expected = turn.statsBefore;
    const std::string text = expected.parseText(raw);
    expectStats(expected, turn.side + " " + turn.region + " main choice " + turn.main);
    if (story.txtStory != text)
        fault("main result shows \"" + story.txtStory + "\", the story gives \"" + text + "\"");
    // Moves the base past the main choice, so that its changes are not charged to the side result.
    if (Reg::stats)
        turn.statsBefore = *Reg::stats;
}

void GameTranscript::sideChosen(Turn& turn)
{
    vava::StoryState& story = *turn.story;
    const Dynamic& event = story.sideEvent;
    const bool three = !event["choiceThree"].isNull();
    if (three)
        ++_coverage.threeChoiceSideEvents;
    if (turn.computer && !three)
        ++_coverage.computerTwoChoiceSideChoices;
    const Dynamic& result = story.sideEventResult;
    static const char* const FIELDS[] = {"resultOne", "resultTwo", "resultThree"};
    static const char* const NAMES[] = {"One", "Two", "Three"};
    int chosen = -1;
    // The result is matched by content against the two or three on offer: if resultTwo matches, i
    // is 1 and the choice is named Two. If several are alike, the last one is named.
    for (int i = 0; i < (three ? 3 : 2); ++i)
        if (result.isObject() && event[FIELDS[i]].isObject() && event[FIELDS[i]].deepEquals(result))
            chosen = i;
    turn.sideChoice = chosen >= 0 ? NAMES[chosen] : "missing";
    if (chosen < 0)
        fault("side event " + textOf(event["sideEventId"]) + " at " + turn.region + " offers " + (three ? "3" : "2") +
              " choices; the result shown is none of them: " + result.toString());
    const std::string type = textOf(result["resultType"]);
    if (type == "ThreeBranch")
        ++_coverage.threeBranchResults;
    else if (type == "HiLowStat")
        ++_coverage.hiLowResults;

    StatsUtil expected = turn.statsBefore;
    const std::string text = expected.parseText(textOf(expectedResultText(turn.statsBefore, result)));
    expectStats(expected, turn.side + " " + turn.region + " side choice " + turn.sideChoice);
    if (story.txtStory != text)
        fault("side result (" + (type.empty() ? std::string("plain") : type) + ") shows \"" + story.txtStory +
              "\", the story gives \"" + text + "\"");
    unlockChecked(result);
}

void GameTranscript::unlockChecked(const Dynamic& result)
{
    // A result without an unlocker, or one whose region or event id is not found, ends the check
    // without a fault.
    const Dynamic& unlocker = result["sideEventUnlocker"];
    vava::GameState* game = map();
    if (!unlocker.isObject() || game == nullptr)
        return;
    const std::shared_ptr<vava::Region> region = game->regionByKey(textOf(unlocker["unlocksAtRegion"]));
    if (!region)
        return;
    const Dynamic& list =
        (textOf(unlocker["unlocksForCharacter"]) == "Vava" ? region->storyVava : region->storyPigs)["sideEvents"];
    const std::string id = textOf(unlocker["unlocksId"]);
    if (!list.isArray())
        return;
    // The event must be both unlocked and last in the list: among five events it has to stand at
    // index 4.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (textOf(list[i]["sideEventId"]) != id)
            continue;
        ++_coverage.unlocks;
        // Drawing takes the last unlocked event: the one just unlocked must be it.
        if (list[i]["isLocked"].isBool() && list[i]["isLocked"].asBool())
            fault("side event " + id + " at " + region->regionEnum + " is still locked after its unlocker ran");
        else if (i + 1 != list.size())
            fault("side event " + id + " at " + region->regionEnum + " was unlocked but is not drawn next");
        return;
    }
}

void GameTranscript::turnEnded()
{
    Turn& turn = *_turn;
    ++_coverage.turns;
    std::string text = "day " + std::to_string(turn.day) + " " + turn.side + (turn.computer ? " (computer) " : " ") +
                       turn.region;
    // The main choice is set only in the StoryWrite phase, so a story left before that has none to
    // report.
    if (turn.main == "none")
        text += ": left without choosing";
    else
    {
        text += ": main " + turn.main + ", side " + turn.sideChoice;
        if (!turn.fortune.empty())
            text += ", fortune \"" + turn.fortune + "\"";
        if (Reg::stats)
            text += "; " + statsLine(*Reg::stats);
    }
    line(text);
    _turn.reset();
    _regionsFaulted = false;
}

void GameTranscript::watchNewspaper(GxState* paper)
{
    // The weak pointer stands for the page already noted, so a page gives one line however many
    // frames it stays open.
    if (paper != nullptr && _paper.lock().get() != paper)
    {
        _paper = paper->weak_from_this();
        // Kept apart from _paper, because the page may already be destroyed when its closing is
        // noticed.
        _paperOpen = true;
        auto* screen = static_cast<vava::NewspaperState*>(paper);
        const std::string headline = screen->newspaper && screen->newspaper->headlineTxt
                                         ? screen->newspaper->headlineTxt->get_text()
                                         : std::string("(no page)");
        // The day has been counted on when the page opens.
        line("day " + std::to_string(Reg::curDay - 1) + " newspaper: " + headline);
        return;
    }
    if (paper == nullptr && _paperOpen)
    {
        _paperOpen = false;
        newspaperClosed();
    }
}

void GameTranscript::newspaperClosed()
{
    vava::GameState* game = map();
    if (game == nullptr || !game->vavaHud || !game->pigsHud || !Reg::stats)
        return;
    ++_coverage.newspapersClosed;
    const vava::VavaHud& vavaHud = *game->vavaHud;
    const vava::PigsHud& pigsHud = *game->pigsHud;
    const std::string& day = vava::VavaHud::dayName(Reg::curDay);
    if (vavaHud.curDay && vavaHud.curDay->get_text() != day)
        fault("after the newspaper the HUD shows \"" + vavaHud.curDay->get_text() + "\", the day is \"" + day + "\"");
    const bool vavaOnTurn = Reg::curPlayer == "Vava";
    // Exactly one HUD may show, that of the player on turn: with "Vava" on turn, hudVava must be
    // visible and hudPigs must not.
    if (vavaHud.hudVava->visible != vavaOnTurn || pigsHud.hudPigs->visible == vavaOnTurn)
        fault("after the newspaper the HUDs do not show " + Reg::curPlayer + " on turn");
    std::string buffer;
    const auto expectText = [&](const std::shared_ptr<GxText>& text, const std::string& wanted, const char* what) {
        if (text && text->get_text() != wanted)
            fault(std::string("after the newspaper the HUD's ") + what + " reads \"" + text->get_text() + "\", not \"" +
                  wanted + "\"");
    };
    expectText(vavaHud.vavaRepVal, vava::HudText::writeRep(buffer, Reg::stats->repVava), "Vava reputation");
    expectText(vavaHud.vavaWealth, vava::HudText::writeWealth(buffer, Reg::stats->wealthVava), "Vava wealth");
    expectText(pigsHud.pigsRepVal, vava::HudText::writeRep(buffer, Reg::stats->repPigs), "Pigs reputation");
    expectText(pigsHud.pigsWealth, vava::HudText::writeWealth(buffer, Reg::stats->wealthPigs), "Pigs wealth");
}

void GameTranscript::watchEnding(GxState* screen)
{
    auto* ending = dynamic_cast<vava::EndState*>(screen);
    // An ending whose endingsUtil is not there yet is not marked as seen, so later frames try
    // again. Once noted, the same screen gives no second line.
    if (ending == nullptr || _ending.lock().get() == screen || !ending->endingsUtil)
        return;
    _ending = screen->weak_from_this();
    const Dynamic& chosen = ending->endingsUtil->ending;
    std::string text = "ending: " + textOf(chosen["statOneImg"]) + " \"" + textOf(chosen["endingTxt"]) + "\"";
    if (Reg::stats)
        text += "; " + statsLine(*Reg::stats);
    line(text);
}

void GameTranscript::regionsIdleBetweenTurns()
{
    vava::GameState* game = map();
    if (game == nullptr)
        return;
    // The turn counts as over once its story is going back to the map, or while a player is being
    // switched or introduced. observe has already dropped a turn whose story is gone, so the story
    // pointer can be followed here.
    const bool turnOver = (_turn && _turn->story->goingBackToGame) || Reg::switchPlayer || Reg::introPlayer;
    if (!turnOver || _regionsFaulted)
        return;
    for (const std::shared_ptr<vava::Region>& region : game->allRegions())
        if (region && region->active)
        {
            fault("region " + region->regionEnum + " takes clicks between turns");
            // Holds back further reports until turnEnded clears it; otherwise the same region
            // would add a fault every frame.
            _regionsFaulted = true;
            return;
        }
}
} // namespace support
