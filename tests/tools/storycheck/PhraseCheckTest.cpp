#include "storycheck/PhraseCheck.h"

#include "storycheck/StoryLibrary.h"

#include "core/Json.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using storycheck::PhraseCheck;
using storycheck::Side;
using storycheck::StoryLibrary;

namespace
{
bool hasPhrase(const std::string& text, const std::string& phrase)
{
    const auto phrases = PhraseCheck::phrasesOf(text);
    return std::find(phrases.begin(), phrases.end(), phrase) != phrases.end();
}

// A story folder of the given files only; the others read as missing, which this check ignores.
std::string writeFolder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
{
    static const support::TempFolder scratch("phrasecheck-");
    const std::string dir = scratch.file(name);
    std::filesystem::remove_all(dir);
    for (const auto& [relative, content] : files)
    {
        const std::filesystem::path path = std::filesystem::path(dir) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << content;
    }
    return dir;
}

std::string story(const std::string& result, const std::string& sideResult)
{
    return R"({"choiceOne": "Go", "choiceTwo": "Stay", "choiceOneResult": ")" + result +
           R"(", "choiceTwoResult": "They stay.", "sideEvents": [{"sideEventId": 1, "sideEventTxt": "A knock.",
           "choiceOne": "Open", "choiceTwo": "Wait", "resultOne": {"resultTxt": ")" +
           sideResult + R"(", "reaction": "Good"}, "resultTwo": {"resultType": "HiLowStat", "statCheck": "VavaRep",
           "statVal": 5, "resultHighStatTxt": ")" +
           sideResult + R"(", "resultLowStatTxt": "No.", "reaction": "Bad"}}]})";
}
} // namespace

TEST(PhraseCheck, PhrasesCompareAsShown)
{
    // Tokens read as their phrases, numbers alike, case and apostrophes folded.
    EXPECT_TRUE(hasPhrase("His good name grows by {2WRE}.", "good name grows by #"));
    EXPECT_TRUE(hasPhrase("HIS GOOD NAME GROWS BY 3 reputation.", "good name grows by #"));
    EXPECT_TRUE(hasPhrase("The Vava's good name grows.", "the vava\xE2\x80\x99s good name grows"));
    EXPECT_TRUE(hasPhrase("The Vava\xE2\x80\x99s good name grows.", "the vava\xE2\x80\x99s good name grows"));
    // Quotation marks and dashes are not words; an apostrophe closing a quotation is not part of a word.
    EXPECT_TRUE(hasPhrase("\xE2\x80\x9CWe lose,\xE2\x80\x9D says Pip \xE2\x80\x94 loudly.", "we lose says pip loudly"));
    EXPECT_TRUE(hasPhrase("She said \xE2\x80\x98never\xE2\x80\x99 twice to him.", "she said never twice to"));
    // A phrase stays inside its sentence, and one text counts a phrase once.
    EXPECT_FALSE(hasPhrase("One two three. Four five six.", "two three four five six"));
    EXPECT_EQ(PhraseCheck::phrasesOf("a b c d e. a b c d e.").size(), 1u);
    EXPECT_TRUE(PhraseCheck::phrasesOf("Too short here.").empty());
}

TEST(PhraseCheck, FlagsAPhraseInMoreThanAFewTextsOnce)
{
    const std::string worn = "The town cheers, and his good name grows by {1WRE}.";
    // Three files with the phrase in two texts each (a side event's result and its high text): six texts.
    const std::string dir = writeFolder("worn", {{"barn/vava.json", story("Fresh eggs.", worn)},
                                                 {"lake/vava.json", story(worn, "Cold water.")},
                                                 {"lake/pigs.json", story(worn, "Mud.")},
                                                 {"endings.json", R"([{"endingTxt": ")" + worn + R"("}])"}});
    const auto faults = PhraseCheck::check(StoryLibrary(dir));
    ASSERT_FALSE(faults.empty());
    // Reported at the first text, in the order the game's regions come; each phrase of the run once.
    EXPECT_EQ(faults.front().file, dir + "/barn/vava.json");
    EXPECT_EQ(faults.front().path, "sideEvents[0].resultOne.resultTxt");
    EXPECT_NE(faults.front().message.find("\"the town cheers and his\" stands in 5 texts"), std::string::npos)
        << faults.front().message;
    EXPECT_NE(faults.front().message.find("lake/vava.json choiceOneResult"), std::string::npos);
    std::set<std::string> messages;
    for (const auto& fault : faults)
        EXPECT_TRUE(messages.insert(fault.message).second) << fault.toString();
}

TEST(PhraseCheck, PassesAPhraseInAFewTexts)
{
    const std::string shared = "The town cheers, and his good name grows by {1WRE}.";
    const std::string dir = writeFolder("few", {{"barn/vava.json", story(shared, "Eggs.")},
                                                {"lake/vava.json", story("Cold water.", shared)},
                                                {"witchsHut/fortunesVava.json", "[\"" + shared + "\"]"},
                                                {"lake/pigs.json", story("The town shrugs.", "Mud.")}});
    EXPECT_TRUE(PhraseCheck::check(StoryLibrary(dir)).empty());
}

TEST(PhraseCheck, BeatsAreRunsOfPlainWords)
{
    const auto beats = PhraseCheck::beatsOf("Gertrude looks at the Vava for a long time. It costs the Pigs {-1PWE} in hay now.");
    const auto has = [&](const std::string& beat) { return std::find(beats.begin(), beats.end(), beat) != beats.end(); };
    // The sentence's first word may be capitalised; a name later on, or an amount, keeps a run out.
    EXPECT_TRUE(has("gertrude looks at the"));
    EXPECT_TRUE(has("for a long time"));
    EXPECT_FALSE(has("the vava for a"));
    EXPECT_FALSE(has("at the vava for"));
    EXPECT_FALSE(has("pigs # wealth in"));
    EXPECT_FALSE(has("wealth in hay")); // the amount's word is part of the amount
    EXPECT_FALSE(has("it costs the pigs"));
    EXPECT_FALSE(has("time it costs the")); // not across sentences
}

TEST(PhraseCheck, FlagsAStockBeatThatTheStoryTextsShared)
{
    // The comic beat as it stood in eight texts of the story folder.
    const std::vector<std::string> shared{
        "Reginald studies the alarm clock for a long time, then crows at it.",
        "Gertrude chews the dessert page for a long time and spits out the rhubarb fool.",
        "The Captain laughs for a long time and says the deep water trip is still on.",
        "Grizelda looks at him for a long time and reaches for her wand.",
        "Chef Brioche says she looks forward to his next exam, and looks at him for a long time.",
        "Mister Crumb looks at the new bowl for a long time.",
        "The scout takes one bite and closes his eyes for a long time.",
        "Hamish, who always gets the post, picks it up and stares at it for a long time."};
    const auto array = [&](std::size_t from, std::size_t to)
    {
        std::string json = "[";
        for (std::size_t i = from; i < to; ++i)
            json += (i == from ? "\"" : ", \"") + shared[i] + "\"";
        return json + "]";
    };
    const std::string dir = writeFolder("beat", {{"witchsHut/fortunesVava.json", array(0, 4)},
                                                 {"witchsHut/fortunesPigs.json", array(4, 8)}});
    const auto faults = PhraseCheck::check(StoryLibrary(dir));
    ASSERT_EQ(faults.size(), 1u) << faults.front().toString();
    EXPECT_EQ(faults.front().file, dir + "/witchsHut/fortunesVava.json");
    EXPECT_NE(faults.front().message.find("\"for a long time\" stands in 8 texts, more than the 5"), std::string::npos)
        << faults.front().message;

    // Five texts may share a beat, and a name or an amount in a run is not one however often it stands.
    const std::string few = writeFolder("few-beats", {{"witchsHut/fortunesVava.json", array(0, 4)},
                                                      {"witchsHut/fortunesPigs.json", array(4, 5)}});
    EXPECT_TRUE(PhraseCheck::check(StoryLibrary(few)).empty());
    const std::string named =
        writeFolder("named", {{"endings.json", R"([{"endingTxt": "Rain falls on the Bad Side."},
            {"endingTxt": "Owls sing on the Bad Side."}, {"endingTxt": "Nobody sleeps on the Bad Side."},
            {"endingTxt": "Crows meet on the Bad Side."}, {"endingTxt": "Cats fight on the Bad Side."},
            {"endingTxt": "Fog sits on the Bad Side."}, {"endingTxt": "Gold costs them {2PWE} today."},
            {"endingTxt": "Mud costs them {1PWE} now."}, {"endingTxt": "Tea costs them {3PWE} here."},
            {"endingTxt": "Jam costs them {1PWE} again."}, {"endingTxt": "Hay costs them {2PWE} twice."},
            {"endingTxt": "Ink costs them {1PWE} weekly."}])"}});
    EXPECT_TRUE(PhraseCheck::check(StoryLibrary(named)).empty());
}
