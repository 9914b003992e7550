/*
 * Runs the wording checker over short story texts and compares the faults it returns with what
 * each case expects. statFaults judges the words around a stat token such as {1WRE}, and
 * slipFaults compares the openings of neighbouring sentences. The tables hold sound and faulty
 * texts side by side, so a rule that grows too strict fails here as surely as one that lets a
 * fault through. Faults come back as messages, which the tests match by fragments.
 */
#include "storycheck/WordingRules.h"

#include "FaultMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using storycheck::WordingRules;

namespace
{
// What each rule says, as its message begins or holds it.
constexpr const char* MEASURE = "is used as a comparative or a measure";
constexpr const char* BARE = "stands bare at the end of a sentence";
constexpr const char* AGAINST = "but the token";
} // namespace

// The token's sign decides which words fit it: "rises by" passes with {1WRE} and is faulty with
// {-1WRE}, while "loses" passes with {-2REQ} and is faulty with {2REQ}. Change a direction rule
// with both halves of such a pair in view.
TEST(WordingRules, StatSentencesSayPlainlyWhatRoseOrFell)
{
    const struct
    {
        // Printed in front of the faults when a case fails, as all cases share one test and the
        // text itself is not printed.
        const char* label;
        std::string text;
        const char* fault; // nullptr: the text is sound
    } CASES[] = {
        // Sound: a verb of rising or falling that agrees with the sign, an amount in a noun's place.
        {"rises by", "The Vava's reputation rises by {1WRE}.", nullptr},
        {"loses", "The menu loses {-2REQ}.", nullptr},
        {"costs the object", "The fine costs the Vava {-1WWE}, and the Pigs gain {1PRE}.", nullptr},
        {"worth before the amount", "The mayor's favour is worth {2PRE}.", nullptr},
        {"a falling word after the amount", "The frogs' rumour knocks {-2WRE} off the wolf's name.", nullptr},
        {"a preposition after the amount", "The brothers lose {-1PRE} after the show.", nullptr},
        {"a zero has no direction", "The cooking rises by {0REQ}.", nullptr},
        {"a pause inside the sentence", "It costs {-1PWE}, and the Pigs earn {2PRE} at the fair.", nullptr},
        {"a clause word ends a verb's reach", "The Vava loses {-1WRE} and {1WWE} goes to the till.", nullptr},
        {"a verb three words back", "Honey costs the Vava's kitchen {-1REQ}.", nullptr},
        {"no token", "The farm thinks better of them: 1 reputation.", nullptr},
        {"up belongs to another verb", "The diners who wake up over dessert take {-2WRE} away.", nullptr},
        {"down right before the amount", "Turnip soup drags the menu down {-2REQ}.", nullptr},
        // Comparative and measure slots, as the texts once had them.
        {"better of", "The Bad Side thinks {1WRE} better of the Vava for it.", MEASURE},
        {"less of", "Mags tuts, and the tavern thinks {-1PRE} less of them.", MEASURE},
        {"worth of", "The regulars tell their friends, {1WRE} worth of friends.", MEASURE},
        {"a bare worth", "The pigeon story puts diners off their food, {-1REQ} worth.", MEASURE},
        {"of a thing", "The dining room can taste {2REQ} of difference.", MEASURE},
        {"taller", "The Vava cooks that way, {1REQ} taller than yesterday.", MEASURE},
        {"braver", "By morning the soup is {1REQ} braver still.", MEASURE},
        {"the better", "The brothers come away {1PRE} the better.", MEASURE},
        {"poorer", "Nobody can get in or out, and the Vava comes out {-2WWE} poorer.", MEASURE},
        {"more with an adverb", "The lake sings the wolf's name {1WRE} more kindly.", MEASURE},
        {"more as an extra", "Widow Figg adds the tins to his bill, which costs him {-1WWE} more.", MEASURE},
        // A bare amount ending a sentence, after a colon, comma or dash.
        {"after a colon", "Knowing the plan makes the brothers look sharp: {1PRE}.", BARE},
        {"after a comma", "The councillors blame the wolf, {-1WRE}.", BARE},
        {"after a dash", "The crowd cheers \xE2\x80\x94 {2WRE}!", BARE},
        // Direction words against the sign.
        {"a loss that reads as a gain", "The heckle follows the brothers home, {-1PRE} heavier than they came.",
         AGAINST},
        {"rises by a negative", "The Vava's reputation rises by {-1WRE}.", AGAINST},
        {"loses a positive", "The menu loses {2REQ}.", AGAINST},
        {"costs the object, positive", "The fine costs the Vava {1WWE}.", AGAINST},
        {"up after a negative", "He is {-1WRE} up on the day.", AGAINST},
    };
    for (const auto& c : CASES)
    {
        const auto faults = WordingRules::statFaults(c.text);
        // A sound text must give an empty list. For a faulty one a single message with the
        // fragment is enough, so further faults in the same text do not fail the case.
        if (c.fault == nullptr)
            EXPECT_TRUE(faults.empty()) << c.label << joined(faults);
        else
            EXPECT_TRUE(hasFault(faults, c.fault)) << c.label << joined(faults);
    }
}

TEST(WordingRules, EachFaultQuotesTheWordsAsShown)
{
    const auto faults = WordingRules::statFaults("The farm thinks {1PRE} better of them, and they cheer: {-1WRE}.");
    // Two tokens, two faults: the comparative after {1PRE} and the bare amount after the colon.
    // The exact count also catches a token reported under two rules.
    ASSERT_EQ(faults.size(), 2u) << joined(faults);
    EXPECT_TRUE(hasFault(faults, "\"1 reputation better\"")) << joined(faults);
    // The quote starts at the colon and gives the amount without its sign: {-1WRE} reads as "1
    // reputation".
    EXPECT_TRUE(hasFault(faults, "\": 1 reputation\"")) << joined(faults);
}

// An opening is two words long here: "The Vava" and "The Pigs" share one word and pass, while "Pip
// runs" twice in a row fails. "Yes." is too short to have such an opening, so "Yes, he does." may
// follow it.
TEST(WordingRules, TwoSentencesInARowMayNotOpenAlike)
{
    const struct
    {
        const char* label;
        std::string text;
        bool faulty;
    } CASES[] = {
        {"a possessive counts as its noun",
         "Even Beatrix buys one. Even Beatrix\xE2\x80\x99s newsletter praises the biscuits.", true},
        {"a doubled sentence", "The whole town hears. The whole town hears, and cheers.", true},
        {"case is folded", "Pip says thank you. PIP SAYS it again.", true},
        {"tokens read as shown", "{1PRE} goes to them. 1 reputation goes to them.", true},
        {"one shared word", "The Vava smiles. The Pigs frown.", false},
        {"alike but not in a row", "Pip runs. Hamish waits. Pip runs again.", false},
        {"a one-word sentence", "Yes. Yes, he does.", false},
    };
    for (const auto& c : CASES)
    {
        const auto faults = WordingRules::slipFaults(c.text);
        EXPECT_EQ(!faults.empty(), c.faulty) << c.label << joined(faults);
    }
    // Sentences are counted from 1, so the pair after "It rains." is 2 and 3. The opening is
    // quoted in lower case, as the comparison folds it.
    EXPECT_TRUE(hasFault(WordingRules::slipFaults("It rains. Pip runs. Pip runs home."),
                         "sentences 2 and 3 both open with \"pip runs\""));
}
