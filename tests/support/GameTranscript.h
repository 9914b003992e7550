// What a whole game did, written down as it is played: each turn's side, region, main and side choice,
// the fortune drawn and the stats after it, each day's headline and the ending, one line each, with no
// times and no addresses, so that one seed played twice writes the same text byte for byte. While it
// watches it also checks the rules a player relies on, and keeps each one broken as a fault:
// - a result's stat tokens change the stats once, no more, no less;
// - an event a side-event result unlocks can be drawn next from its list;
// - a side choice is one the side event offers;
// - once a newspaper closes the HUDs show the new day, the side on turn and the stats;
// - from the end of a turn until the next turn's banner, the regions take no click.
#pragma once
#include "support/GameDriver.h"

#include "vava/util/StatsUtil.h"

#include "core/Dynamic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GxBasic;
class GxState;

namespace vava
{
class StoryState;
}

namespace support
{
class GameTranscript
{
public:
    /// Watches every frame the driver runs from now on, until destroyed.
    explicit GameTranscript(GameDriver& driver);
    ~GameTranscript();
    GameTranscript(const GameTranscript&) = delete;
    GameTranscript& operator=(const GameTranscript&) = delete;

    /// Starts the text with a line of its own (the seed and the mode).
    void heading(const std::string& line);
    [[nodiscard]] const std::string& text() const { return _text; }
    /// Each broken rule, with the game second and the turn it was seen in.
    [[nodiscard]] const std::vector<std::string>& faults() const { return _faults; }

    /// How much of the rules a game reached, so that a set of games can be shown to cover them.
    struct Coverage
    {
        std::int32_t turns = 0;
        std::int32_t threeBranchResults = 0;
        std::int32_t hiLowResults = 0;
        std::int32_t unlocks = 0;
        std::int32_t threeChoiceSideEvents = 0;
        std::int32_t computerTwoChoiceSideChoices = 0;
        std::int32_t fortunes = 0;
        std::int32_t newspapersClosed = 0;
    };
    [[nodiscard]] const Coverage& coverage() const { return _coverage; }

private:
    /// The story screen of the turn being played.
    struct Turn
    {
        std::weak_ptr<GxBasic> screen;
        vava::StoryState* story = nullptr;
        std::string side;
        std::string region;
        bool computer = false;
        std::int32_t day = 0;
        std::int32_t phase = -1;
        vava::StatsUtil statsBefore;
        std::vector<std::string> deckBefore;
        std::string main = "none";
        std::string sideChoice = "none";
        std::string fortune;
    };

    void observe();
    void watchStory(vava::StoryState& story);
    void mainChosen(Turn& turn);
    void sideChosen(Turn& turn);
    void unlockChecked(const core::Dynamic& result);
    void turnEnded();
    void watchNewspaper(GxState* paper);
    void newspaperClosed();
    void watchEnding(GxState* screen);
    void regionsIdleBetweenTurns();
    void fault(const std::string& what);
    void expectStats(const vava::StatsUtil& expected, const std::string& what);
    void line(const std::string& text);

    GameDriver& _driver;
    std::string _text;
    std::vector<std::string> _faults;
    Coverage _coverage;
    std::unique_ptr<Turn> _turn;
    std::weak_ptr<GxBasic> _paper;
    bool _paperOpen = false;
    std::weak_ptr<GxBasic> _ending;
    bool _regionsFaulted = false; // once a turn is enough
};
} // namespace support
