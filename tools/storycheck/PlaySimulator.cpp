/*
 * Plays turns of a game by applying the texts of a pick to a stat sheet. preview() and play()
 * share applyTurn(), but preview() peeks at the event and works on a copy of the stats, while
 * play() draws the event and then uses up the fortune and applies the unlocker. The library is
 * held by reference and must outlive the simulator.
 */
#include "storycheck/PlaySimulator.h"

#include <algorithm>
#include <string>

namespace storycheck
{
namespace
{
const char* resultField(int sideChoice)
{
    // Any value other than 0 or 1 reads the third result, so callers should stay below
    // sideChoiceCount().
    return sideChoice == 0 ? "resultOne" : sideChoice == 1 ? "resultTwo" : "resultThree";
}
} // namespace

PlaySimulator::PlaySimulator(const StoryLibrary& library, std::uint32_t seed)
    : _library(library), _random(seed), _draw(library, _random)
{
    for (const Side side : {Side::Vava, Side::Pigs})
    {
        auto& deck = _decks[static_cast<std::size_t>(side)];
        for (const auto& fortune : library.fortunes(side).elements())
            if (fortune.isString())
                deck.push_back(fortune.asString());
        std::shuffle(deck.begin(), deck.end(), _random);
    }
}

int PlaySimulator::sideChoiceCount(int region, Side side) const
{
    const core::Dynamic& event = _draw.peek(region, side);
    if (event.isNull())
        return 0;
    return event["choiceThree"].isNull() ? 2 : 3;
}

std::string PlaySimulator::mainText(Side side, const TurnPick& pick) const
{
    const core::Dynamic& story = _library.story(pick.region, side);
    const core::Dynamic& result = story[pick.mainChoice == 0 ? "choiceOneResult" : "choiceTwoResult"];
    std::string text = result.isString() ? result.asString() : std::string();
    const auto& deck = _decks[static_cast<std::size_t>(side)];
    // The fortune is read but left on the deck, so previews can repeat; an empty deck adds
    // nothing.
    if (pick.region == WITCHS_HUT && pick.mainChoice == 1 && !deck.empty())
        text += " " + deck.back();
    return text;
}

void PlaySimulator::applyTurn(StatSheet& stats, Side side, const TurnPick& pick, const core::Dynamic& event) const
{
    stats.applyTokens(mainText(side, pick));
    // The side-event result is chosen by the stats as they stand after the main result.
    const core::Dynamic& text = stats.resultText(event[resultField(pick.sideChoice)]);
    if (text.isString())
        stats.applyTokens(text.asString());
}

std::optional<StatSheet> PlaySimulator::preview(Side side, const TurnPick& pick) const
{
    const core::Dynamic& event = _draw.peek(pick.region, side);
    if (event.isNull())
        return std::nullopt;
    // The copy takes the changes, so several picks can be compared from the same position.
    StatSheet after = _stats;
    applyTurn(after, side, pick, event);
    return after;
}

bool PlaySimulator::play(Side side, const TurnPick& pick)
{
    const core::Dynamic event = _draw.draw(pick.region, side);
    if (event.isNull())
        return false;
    // Must run before the pop below, since mainText() reads the fortune from the back of the deck.
    applyTurn(_stats, side, pick, event);
    auto& deck = _decks[static_cast<std::size_t>(side)];
    if (pick.region == WITCHS_HUT && pick.mainChoice == 1 && !deck.empty())
        deck.pop_back();
    _draw.applyUnlocker(event[resultField(pick.sideChoice)]);
    return true;
}
} // namespace storycheck
