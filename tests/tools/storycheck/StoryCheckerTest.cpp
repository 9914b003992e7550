/*
 * Runs StoryChecker on story folders written to disk and compares the faults it returns with the
 * expected ones. A Fixture holds a sound folder in memory; a test changes it, writes it out and
 * gives the path to checkFolder, or overwrites single files after writing to get contents the
 * fixture cannot hold. Faults are compared by file, path inside the document and message, so those
 * strings are part of what is tested. The last two tests also call countSureDraws directly and run
 * the introduction and newspaper checks.
 */
#include "storycheck/StoryChecker.h"

#include "storycheck/IntroCheck.h"
#include "storycheck/NewspaperCheck.h"
#include "storycheck/StoryLibrary.h"

#include "vava/util/StoryFiles.h"

#include "support/TempFolder.h"

#include "core/Json.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

using storycheck::Side;
using storycheck::StoryChecker;
using storycheck::StoryLibrary;

namespace
{
// The order matters: the endings are generated from it, and the row that erases an ending by its
// index relies on the position this gives.
const char* const STATS[] = {"PigRep", "PigWealth", "RestaurantQuality", "VavaRep", "VavaWealth"};

core::Dynamic json(const char* text)
{
    return core::parseJson(text, "fixture");
}

// Ids run from "e0" to "e6" and are the same in every list, so an unlocker can name "e1" in any
// region and for either side. The record is parsed anew on each call: because records are shared
// by reference, one reused record would leave all seven events with the last id.
core::Dynamic sideEvent(int n)
{
    core::Dynamic event = json(R"({"sideEventTxt": "Something happens at the door.", "choiceOne": "Open it",
        "choiceTwo": "Leave it", "resultOne": {"resultTxt": "A friend comes in and you gain {1WRE}.", "reaction": "Good"},
        "resultTwo": {"resultTxt": "Nothing happens.", "reaction": "Neutral"}})");
    event.set("sideEventId", "e" + std::to_string(n));
    return event;
}

// The smallest story folder that keeps every rule: seven plain events per list, ten fortunes per side, and one
// ending for each highest and lowest pair before the fallback.
struct Fixture
{
    // Story and deck keys come from StoryLibrary, so the files land where the checker looks for
    // them. The helpers below look keys up with at(), which throws on a misspelt path instead of
    // adding an empty file that would then be written.
    std::map<std::string, core::Dynamic> files; // relative path -> content
    // The two escaped bytes are one accented letter in UTF-8, so every path the checker opens is
    // non-ASCII. The hyphen ends the escape, as it is not a hexadecimal digit. As a member, the
    // folder object lives as long as the fixture.
    const support::TempFolder scratch{"storycheck-\xC3\xA9-"};

    Fixture()
    {
        // Each region gets one story per side, and all are alike, so a test can break any one of
        // them and leave the rest as sound neighbours.
        for (int region = 0; region < static_cast<int>(StoryLibrary::REGIONS.size()); ++region)
            for (const Side side : {Side::Vava, Side::Pigs})
            {
                core::Dynamic story = json(R"({"choiceOne": "Go left", "choiceTwo": "Go right",
                    "choiceOneResult": "You go left and gain {1WRE}.", "choiceTwoResult": "You go right."})");
                core::Dynamic events = core::Dynamic::array();
                // Seven is the least that passes: with one event removed or locked, the checker
                // reports that only 6 draws are sure.
                for (int n = 0; n < 7; ++n)
                    events.push(sideEvent(n));
                story.set("sideEvents", events);
                files[StoryLibrary::storyFile(region, side)] = story;
            }
        for (const Side side : {Side::Vava, Side::Pigs})
        {
            core::Dynamic deck = core::Dynamic::array();
            // Ten is the least a deck may hold; the short-deck row removes one and expects a fault
            // that counts 9. The ten texts are identical, which is no fault.
            for (int n = 0; n < 10; ++n)
                deck.push("Luck is coming your way and brings {1PRE}.");
            files[StoryLibrary::fortuneFile(side)] = deck;
        }
        // Five stats give 5 x 4 = 20 pairs, at indexes 0 to 19, four for each highest stat. The
        // comparison goes through std::string because comparing two char pointers would compare
        // addresses, not names.
        core::Dynamic endings = core::Dynamic::array();
        for (const char* high : STATS)
            for (const char* low : STATS)
                if (std::string(high) != low)
                    endings.push(ending(high, low));
        // The fallback has to come last, at index 20, since the checker looks for each pair before
        // it. It names one stat as both highest and lowest, so it cannot stand in for a real pair.
        endings.push(ending("PigRep", "PigRep"));
        files["endings.json"] = endings;
    }

    // The checks are fixed at High and Low, so the first argument is the highest stat and the
    // second the lowest. The rest is sound filler that a row can spoil one field at a time.
    static core::Dynamic ending(const char* high, const char* low)
    {
        core::Dynamic e = json(R"({"statOneCheck": "High", "statTwoCheck": "Low",
            "statOneImg": "assets/images/endState/one.png", "statTwoImg": "assets/images/endState/two.png",
            "statOneSnd": "VavaGood", "statTwoSnd": "PigsBad", "endingTxt": "The week ended. Everyone went home."})");
        e.set("statOne", high);
        e.set("statTwo", low);
        return e;
    }

    // Records are shared by reference: a copy of a field changes the fixture when it is written.
    core::Dynamic& story(const char* relative) { return files.at(relative); }
    core::Dynamic event(const char* relative, std::size_t n) { return story(relative)["sideEvents"][n]; }
    core::Dynamic result(const char* relative, std::size_t n, const char* which) { return event(relative, n)[which]; }
    core::Dynamic element(const char* relative, std::size_t n) { return files.at(relative)[n]; }

    /// Writes the folder, under a name with a non-ASCII character, and returns its path.
    std::string write(const std::string& name) const
    {
        const std::string dir = scratch.file(name);
        // Clears what an earlier write under the same name left behind, so the folder holds the
        // fixture's files and nothing else.
        std::filesystem::remove_all(dir);
        for (const auto& [relative, content] : files)
        {
            const std::filesystem::path path = std::filesystem::path(dir) / relative;
            std::filesystem::create_directories(path.parent_path());
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before anything reads the file.
            std::ofstream(path) << core::toJson(content);
        }
        return dir;
    }
};

// Works only while a test is running, because current_test_info() returns null outside one. The
// result reads like "StoryChecker-FindsNoFaultInASoundFolder" and names the folder after the test.
std::string testName()
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "-" + info->name();
}

// The library is a named local so that it outlives the checker built on it. The faults are
// returned by value and stay usable after both are gone.
std::vector<storycheck::Fault> checkFolder(const std::string& dir)
{
    const StoryLibrary library(dir);
    return StoryChecker(library).check();
}

// Puts each fault on its own indented line for failure messages. An empty list gives " none", so a
// message ending in "got" still says something.
std::string describe(const std::vector<storycheck::Fault>& faults)
{
    std::string text;
    for (const auto& fault : faults)
        text += "\n  " + fault.toString();
    return text.empty() ? " none" : text;
}
} // namespace

TEST(StoryChecker, FindsNoFaultInASoundFolder)
{
    // The temporary Fixture lives until the end of this full expression, so its scratch folder is
    // still held while checkFolder reads it.
    const auto faults = checkFolder(Fixture().write(testName()));
    EXPECT_TRUE(faults.empty()) << describe(faults);
}

TEST(StoryChecker, NamesTheFileAndFieldOfEachBrokenRule)
{
    const char* const BARN = "barn/vava.json";
    const char* const LAKE = "lake/pigs.json";
    // A row passes if at least one fault has exactly its file and path and contains its message.
    // One change may cause further faults, and these do not fail the row. Messages are therefore
    // only the telling fragment, such as "found nothing".
    const struct
    {
        const char* label;
        const char* file;
        // Runs before the folder is written. Texts with a NUL pass their length to std::string,
        // which would otherwise stop at the NUL: "assets/a", the NUL and ".png" make 8 + 1 + 4 =
        // 13. In the ending text 15 characters come before the NUL, hence "byte 15" in the
        // message, counted from zero.
        std::function<void(Fixture&)> breakIt;
        const char* path;
        const char* message;
    } CASES[] = {
        {"reaction in the wrong case", BARN,
         [&](Fixture& f) { f.result(BARN, 0, "resultOne").set("reaction", "good"); },
         "sideEvents[0].resultOne.reaction", "expected \"Good\", \"Bad\" or \"Neutral\", found \"good\""},
        {"reaction missing", BARN, [&](Fixture& f) { f.result(BARN, 1, "resultTwo").remove("reaction"); },
         "sideEvents[1].resultTwo.reaction", "found nothing"},
        {"duplicate id", LAKE, [&](Fixture& f) { f.event(LAKE, 1).set("sideEventId", "e0"); },
         "sideEvents[1].sideEventId", "id \"e0\" is used twice"},
        {"too few events", LAKE,
         [&](Fixture& f) { core::Dynamic(f.story(LAKE)["sideEvents"]).mutableElements().pop_back(); }, "sideEvents",
         "only 6 draws are sure"},
        {"a locked event only a result unlocks is not sure", BARN,
         [&](Fixture& f)
         {
             // The unlocker sits on one result of e0, so it takes effect only if that result is
             // reached. That leaves e0 to e5 as sure draws, six where seven are needed. The
             // unlocker does exist, though, so this is a different fault from the next row, where
             // nothing names e6.
             f.event(BARN, 6).set("isLocked", true);
             f.result(BARN, 0, "resultOne")
                 .set("sideEventUnlocker", json(R"({"unlocksAtRegion": "Barn", "unlocksForCharacter": "Vava",
                                                "unlocksId": "e6"})"));
         },
         "sideEvents", "only 6 draws are sure"},
        {"a locked event nothing unlocks", BARN, [&](Fixture& f) { f.event(BARN, 6).set("isLocked", true); },
         "sideEvents[6].isLocked", "no unlocker anywhere names \"e6\""},
        {"isLocked that is not a boolean", BARN, [&](Fixture& f) { f.event(BARN, 0).set("isLocked", "yes"); },
         "sideEvents[0].isLocked", "expected true or false, found a text"},
        {"unlocker with a region key spelt differently", BARN,
         [&](Fixture& f)
         {
             // The side is valid and "e1" exists in every list, so the spelling of the region is
             // the only thing wrong.
             f.event(BARN, 2).set("sideEventUnlocker", json(R"({"unlocksAtRegion": "Witch's Hut",
                 "unlocksForCharacter": "Vava", "unlocksId": "e1"})"));
         },
         "sideEvents[2].sideEventUnlocker.unlocksAtRegion", "found \"Witch's Hut\""},
        {"unlocker naming an id its target lacks", BARN,
         [&](Fixture& f)
         {
             // Region and side are valid, but the lists end at "e6". The fault is filed under the
             // record that holds the unlocker, in barn/vava.json, while its message names the
             // target file, barn/pigs.json.
             f.result(BARN, 2, "resultTwo").set("sideEventUnlocker", json(R"({"unlocksAtRegion": "Barn",
                 "unlocksForCharacter": "Pigs", "unlocksId": "e9"})"));
         },
         "sideEvents[2].resultTwo.sideEventUnlocker.unlocksId", "no side event \"e9\" in barn/pigs.json"},
        {"unlocker with a side in lower case", BARN,
         [&](Fixture& f)
         {
             // Region and id are valid, so this row shows that the side is compared with regard to
             // case.
             f.event(BARN, 2).set("sideEventUnlocker", json(R"({"unlocksAtRegion": "Lake",
                 "unlocksForCharacter": "pigs", "unlocksId": "e1"})"));
         },
         "sideEvents[2].sideEventUnlocker.unlocksForCharacter", "expected \"Vava\" or \"Pigs\""},
        {"token in a side-event text", LAKE,
         [&](Fixture& f) { f.event(LAKE, 3).set("sideEventTxt", "You find {2PWE} on the path."); },
         "sideEvents[3].sideEventTxt", "stat token or brace in a text the game shows unchanged"},
        {"token in a choice", LAKE, [&](Fixture& f) { f.event(LAKE, 3).set("choiceTwo", "Take {2PWE}"); },
         "sideEvents[3].choiceTwo", "stat token"},
        {"malformed token in a result", BARN,
         [&](Fixture& f) { f.story(BARN).set("choiceTwoResult", "You gain {12PRE} at once."); }, "choiceTwoResult",
         "malformed stat token"},
        {"HiLowStat without its threshold", BARN,
         [&](Fixture& f)
         {
             // The whole result is replaced, because the fixture's own results are plain texts
             // without a type. All other fields of the type are present, including the reaction,
             // so only statVal is lacking.
             f.event(BARN, 4).set("resultOne", json(R"({"resultType": "HiLowStat", "statCheck": "VavaRep",
                 "resultHighStatTxt": "Yes.", "resultLowStatTxt": "No.", "reaction": "Good"})"));
         },
         "sideEvents[4].resultOne.statVal", "expected the threshold as a number"},
        {"HiLowStat naming no stat", BARN,
         [&](Fixture& f)
         {
             // The threshold is given this time, which leaves the unknown stat name as the one
             // mistake.
             f.event(BARN, 4).set("resultOne", json(R"({"resultType": "HiLowStat", "statCheck": "VavaReputation",
                 "statVal": 5, "resultHighStatTxt": "Yes.", "resultLowStatTxt": "No.", "reaction": "Good"})"));
         },
         "sideEvents[4].resultOne.statCheck", "found \"VavaReputation\""},
        {"ThreeBranch without its moderate text", BARN,
         [&](Fixture& f)
         {
             // No statVal is needed here: a ThreeBranch result has fixed bounds, unlike HiLowStat.
             f.event(BARN, 4).set("resultTwo", json(R"({"resultType": "ThreeBranch", "statCheck": "PigRep",
                 "resultHighBranchTxt": "Yes.", "resultLowBranchTxt": "No.", "reaction": "Bad"})"));
         },
         "sideEvents[4].resultTwo.resultModerateBranchTxt", "expected a text, found nothing"},
        {"misspelt result type", BARN,
         [&](Fixture& f) { f.result(BARN, 4, "resultOne").set("resultType", "HiLowStats"); },
         "sideEvents[4].resultOne.resultType", "found \"HiLowStats\""},
        {"a third choice without its result", LAKE, [&](Fixture& f) { f.event(LAKE, 5).set("choiceThree", "Run"); },
         "sideEvents[5].resultThree", "expected a result record, found nothing"},
        {"a third result without its choice", LAKE,
         [&](Fixture& f) { f.event(LAKE, 5).set("resultThree", json(R"({"resultTxt": "Hm.", "reaction": "Bad"})")); },
         "sideEvents[5].resultThree", "a third result without a third choice"},
        {"a sentence too long for the story box", BARN,
         [&](Fixture& f)
         {
             // Makes 60 x 5 + 4 = 304 characters with a single full stop at the very end. Lines
             // are counted per sentence, so the same length cut into short sentences could pass.
             std::string text;
             for (int i = 0; i < 60; ++i)
                 text += "word ";
             f.story(BARN).set("choiceOneResult", text + "end.");
         },
         "choiceOneResult", "lines of the story text box, which holds 4"},
        {"an ASCII quote inside a sentence", BARN,
         [&](Fixture& f) { f.story(BARN).set("choiceOneResult", "He said \"no\" and left."); }, "choiceOneResult",
         "splits the text in mid-sentence"},
        {"a typographic quote hiding a sentence end", BARN,
         [&](Fixture& f)
         { f.event(BARN, 5).set("sideEventTxt", "She said \xE2\x80\x9CGo.\xE2\x80\x9D Then she went."); },
         "sideEvents[5].sideEventTxt", "only splits after an ASCII double quote"},
        {"a result without a final mark", LAKE,
         [&](Fixture& f) { f.result(LAKE, 2, "resultOne").set("resultTxt", "You gain {1WRE}"); },
         "sideEvents[2].resultOne.resultTxt", "does not end with"},
        {"a side-event choice too long for its box", LAKE,
         [&](Fixture& f) { f.event(LAKE, 0).set("choiceOne", std::string(52, 'a')); }, "sideEvents[0].choiceOne",
         "lines of the side-event choice box, which holds 1"},
        {"a main choice over two lines", BARN,
         [&](Fixture& f)
         {
             // Makes 25 x 5 + 3 = 128 characters. A choice needs no final mark, so its length is
             // the only fault intended here.
             std::string text;
             for (int i = 0; i < 25; ++i)
                 text += "long ";
             f.story(BARN).set("choiceTwo", text + "way");
         },
         "choiceTwo", "lines of the main choice box, which holds 2"},
        {"a story without side events", LAKE, [&](Fixture& f) { f.story(LAKE).remove("sideEvents"); }, "sideEvents",
         "expected an array of side events, found nothing"},
        {"a fortune with a multi-byte character in its first bytes", "witchsHut/fortunesVava.json",
         [&](Fixture& f) { f.files.at("witchsHut/fortunesVava.json").setAt(3, "Vava\xE2\x80\x99s day comes."); }, "[3]",
         "multi-byte character within the first 15 bytes"},
        {"a short deck", "witchsHut/fortunesPigs.json",
         [&](Fixture& f) { f.files.at("witchsHut/fortunesPigs.json").mutableElements().pop_back(); }, "(file)",
         "holds 9 fortunes"},
        {"a missing highest and lowest pair", "endings.json",
         [&](Fixture& f)
         {
             // The first four endings have PigRep as highest, with the lowest in STATS order and
             // PigRep itself left out: PigWealth 0, RestaurantQuality 1, VavaRep 2. Reordering
             // STATS would make this erase another pair, and the expected message would no longer
             // match.
             auto& endings = f.files.at("endings.json").mutableElements();
             endings.erase(endings.begin() + 2); // PigRep highest, VavaRep lowest
         },
         "(file)", "no ending before the fallback for PigRep highest and VavaRep lowest"},
        {"an ending sound the game does not know", "endings.json",
         [&](Fixture& f) { f.element("endings.json", 0).set("statOneSnd", "PigGood"); }, "[0].statOneSnd",
         "found \"PigGood\""},
        {"an ending picture outside assets", "endings.json",
         [&](Fixture& f) { f.element("endings.json", 1).set("statTwoImg", "images/two.png"); }, "[1].statTwoImg",
         "expected a picture path under assets/"},
        {"an ending picture that climbs out of assets", "endings.json",
         [&](Fixture& f) { f.element("endings.json", 2).set("statOneImg", "assets/../../home/secret.png"); },
         "[2].statOneImg", "expected a picture path under assets/"},
        {"an ending picture cut short by a NUL", "endings.json",
         [&](Fixture& f) { f.element("endings.json", 3).set("statOneImg", std::string("assets/a\0.png", 13)); },
         "[3].statOneImg", "found \"assets/a\\x00.png\""},
        {"an ending text holding a NUL", "endings.json",
         [&](Fixture& f) { f.element("endings.json", 6).set("endingTxt", std::string("The week ended.\0 Gone.", 22)); },
         "[6].endingTxt", "a NUL character at byte 15"},
        {"a choice holding a NUL", BARN,
         [&](Fixture& f) { f.story(BARN).set("choiceOne", std::string("Go\0left", 7)); }, "choiceOne",
         "a NUL character at byte 2"},
        {"an ending check in lower case", "endings.json",
         [&](Fixture& f) { f.element("endings.json", 4).set("statOneCheck", "high"); }, "[4].statOneCheck",
         "expected \"High\" or \"Low\""},
        {"an ending sentence too long for the screen", "endings.json",
         [&](Fixture& f)
         {
             // Makes 40 x 5 + 4 = 204 characters in one sentence, against the three lines an
             // ending sentence may take.
             std::string text;
             for (int i = 0; i < 40; ++i)
                 text += "word ";
             f.element("endings.json", 5).set("endingTxt", text + "end.");
         },
         "[5].endingTxt", "lines of the ending text, which holds 3"},
    };
    int row = 0;
    for (const auto& c : CASES)
    {
        // Every row needs a new fixture: breakIt writes into the stored records, so a fixture kept
        // across rows would carry the earlier breaks along.
        Fixture fixture;
        c.breakIt(fixture);
        const std::string dir = fixture.write(testName() + "-" + std::to_string(row++));
        const auto faults = checkFolder(dir);
        // Built the same way as the path given to the checker, because fault.file is compared as a
        // plain string.
        const std::string file = (std::filesystem::path(dir) / c.file).string();
        const bool found = std::any_of(faults.begin(), faults.end(),
                                       [&](const storycheck::Fault& fault) {
                                           return fault.file == file && fault.path == c.path &&
                                                  fault.message.find(c.message) != std::string::npos;
                                       });
        EXPECT_TRUE(found) << c.label << ": want " << c.file << ": " << c.path << ": ..." << c.message << "...; got"
                           << describe(faults);
        // The check above is an EXPECT, which does not leave the test, so the folder is removed
        // for a failing row as well.
        std::filesystem::remove_all(dir);
    }
}

TEST(StoryChecker, ReportsMissingAndMalformedFilesByName)
{
    Fixture fixture;
    const std::string dir = fixture.write(testName());
    std::filesystem::remove(std::filesystem::path(dir) / "endings.json");
    std::ofstream(std::filesystem::path(dir) / "cityHall/pigs.json") << "{\"choiceOne\": ";
    const auto faults = checkFolder(dir);
    // An ASSERT, because the lines below index the faults. Exactly two also means that neither
    // file brings follow-up faults, such as one for each ending pair that a missing endings.json
    // lacks. The story comes first and the endings last.
    ASSERT_EQ(faults.size(), 2u) << describe(faults);
    EXPECT_EQ(faults[0].file, (std::filesystem::path(dir) / "cityHall/pigs.json").string());
    EXPECT_EQ(faults[0].path, "(file)");
    EXPECT_NE(faults[0].message.find("not valid JSON: line 1"), std::string::npos) << faults[0].message;
    EXPECT_EQ(faults[1].toString(),
              (std::filesystem::path(dir) / "endings.json").string() + ": (file): missing or unreadable");
    std::filesystem::remove_all(dir);
}

TEST(StoryChecker, ReportsANullDocumentByName)
{
    // JSON null parses, but the game takes no story, deck or endings from it.
    for (const char* name : {"lake/vava.json", "witchsHut/fortunesPigs.json", "endings.json"})
    {
        Fixture fixture;
        const std::string dir = fixture.write(testName());
        // Blanks around a value are legal JSON, so this reaches the checker as a parsed null, not
        // as a syntax error.
        std::ofstream(std::filesystem::path(dir) / name) << " null ";
        const auto faults = checkFolder(dir);
        // One fault and no more: a null deck must not also be reported as too short, nor null
        // endings as lacking pairs.
        ASSERT_EQ(faults.size(), 1u) << name << describe(faults);
        EXPECT_EQ(faults[0].toString(),
                  (std::filesystem::path(dir) / name).string() + ": (file): the document is null");
        std::filesystem::remove_all(dir);
    }
}

TEST(StoryChecker, ReportsAFolderADeepFileAndAWideFileByName)
{
    Fixture fixture;
    const std::string dir = fixture.write(testName());
    const std::filesystem::path root(dir);
    // The file has to go first, since a directory cannot be created under a name that a file
    // already holds.
    std::filesystem::remove(root / "endings.json");
    std::filesystem::create_directory(root / "endings.json");
    // 300 KB of "[" once killed the checker through the stack.
    std::ofstream(root / "cityHall/pigs.json") << std::string(300000, '[');
    // A wide record reads in reasonable time and is checked as any other story: 50,000 fields, 0.8 MB, within the
    // story files' cap.
    {
        // The enclosing block ends the stream's life, so the file is complete before checkFolder
        // opens it.
        std::ofstream wide(root / "barn/vava.json");
        // The record is written as text and left open after its side events. These are the
        // fixture's seven sound ones, so the story itself gives no fault. The loop then adds
        // fields "k0" to "k49999", each with its leading comma, before the closing brace.
        wide << R"({"choiceOne": "Go left", "choiceTwo": "Go right", "choiceOneResult": "You go left.",)"
             << R"("choiceTwoResult": "You go right.", "sideEvents": )"
             << core::toJson(fixture.story("barn/vava.json")["sideEvents"]);
        for (int i = 0; i < 50000; ++i)
            wide << ",\"k" << i << "\": " << i;
        wide << "}";
    }
    const std::clock_t start = std::clock(); // processor time: other work on the machine does not count
    const auto faults = checkFolder(dir);
    // The cast keeps the fraction that integer division would drop. The limit of 20 seconds is
    // there to catch reading time that grows out of proportion with the number of fields.
    EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 20);
    // The two faults belong to the nested file and the folder. The wide story adds none, which
    // also shows that unknown fields are accepted.
    ASSERT_EQ(faults.size(), 2u) << describe(faults);
    EXPECT_EQ(faults[0].file, (root / "cityHall/pigs.json").string());
    EXPECT_NE(faults[0].message.find("not valid JSON: nesting deeper than 256 levels"), std::string::npos)
        << faults[0].message;
    EXPECT_EQ(faults[1].toString(), (root / "endings.json").string() + ": (file): a folder, not a file");
    std::filesystem::remove_all(dir);
}

TEST(StoryChecker, MeasuresSideChoicesAtTheSizeTheirByteLengthGives)
{
    // 42 characters: too long for the 37 a line at 40 px, but from 40 bytes on the game draws at 34 px (44 a line).
    Fixture fixture;
    // A fault here would mean the box was measured at the larger size only. The 52 characters used
    // in the table of broken rules exceed 44 as well, so that row fails at either size.
    fixture.event("barn/pigs.json", 0).set("choiceOne", std::string(42, 'a'));
    const std::string dir = fixture.write(testName());
    const auto faults = checkFolder(dir);
    EXPECT_TRUE(faults.empty()) << describe(faults);
    std::filesystem::remove_all(dir);
}

TEST(StoryChecker, CountsSureDrawsThroughEventUnlockersOfTheSameList)
{
    // Each list is taken as the one for the Lake and the Pigs, and an unlocker counts only if it
    // names both. In the chain, "a" is open and unlocks "b", which unlocks the third event, giving
    // 3. That last step also shows that the number 3 and the text "3" are the same id. Two locked
    // events that unlock each other give 0, because counting has to start from an open one.
    const struct
    {
        const char* label;
        const char* events;
        std::size_t sure;
    } CASES[] = {
        {"all unlocked", R"([{"sideEventId": 1}, {"sideEventId": 2}, {"sideEventId": 3, "isLocked": false}])", 3},
        {"a chain from one unlocked event",
         R"([{"sideEventId": "a", "sideEventUnlocker": {"unlocksAtRegion": "Lake", "unlocksForCharacter": "Pigs",
               "unlocksId": "b"}},
             {"sideEventId": "b", "isLocked": true, "sideEventUnlocker": {"unlocksAtRegion": "Lake",
               "unlocksForCharacter": "Pigs", "unlocksId": 3}},
             {"sideEventId": "3", "isLocked": true}])",
         3},
        {"a result-level unlocker is not sure",
         R"([{"sideEventId": "a", "resultOne": {"sideEventUnlocker": {"unlocksAtRegion": "Lake",
               "unlocksForCharacter": "Pigs", "unlocksId": "b"}}},
             {"sideEventId": "b", "isLocked": true}])",
         1},
        {"an unlocker of the other side's list is not counted here",
         R"([{"sideEventId": "a", "sideEventUnlocker": {"unlocksAtRegion": "Lake", "unlocksForCharacter": "Vava",
               "unlocksId": "b"}},
             {"sideEventId": "b", "isLocked": true}])",
         1},
        {"locked events that only unlock each other",
         R"([{"sideEventId": "a", "isLocked": true, "sideEventUnlocker": {"unlocksAtRegion": "Lake",
               "unlocksForCharacter": "Pigs", "unlocksId": "b"}},
             {"sideEventId": "b", "isLocked": true, "sideEventUnlocker": {"unlocksAtRegion": "Lake",
               "unlocksForCharacter": "Pigs", "unlocksId": "a"}}])",
         0},
    };
    // The events carry only ids, locks and unlockers, since the count does not depend on their
    // texts.
    for (const auto& c : CASES)
        EXPECT_EQ(StoryChecker::countSureDraws(json(c.events), "Lake", Side::Pigs), c.sure) << c.label;
}

TEST(StoryChecker, EveryStoryFileIsReadUpToTheGamesCapAndRefusedPastIt)
{
    // As the game reads them: 1 MiB at most, and a file past it is refused before it is parsed.
    const std::size_t cap = vava::StoryFiles::MAX_FILE_BYTES;
    // Shared by all readers and not changed below; the oversized contents go only to the folder on
    // disk.
    const Fixture fixture;
    const struct
    {
        const char* label;
        std::string file;
        std::string content; // a sound file of its kind, padded with blanks to the size asked
        std::function<std::vector<storycheck::Fault>(const std::string& dir)> check;
    } READERS[] = {
        {"a story file", "barn/vava.json", core::toJson(fixture.files.at("barn/vava.json")),
         [](const std::string& dir) { return checkFolder(dir); }},
        {"the introduction", std::string(storycheck::IntroCheck::INTRO_FILE), R"({"introTxt01": "Once."})",
         [](const std::string& dir) { return storycheck::IntroCheck::check(dir); }},
        {"the newspaper", std::string(storycheck::NewspaperCheck::NEWSPAPER_FILE), "{}",
         [](const std::string& dir) { return storycheck::NewspaperCheck::check(dir); }},
    };
    for (const auto& reader : READERS)
        for (const std::size_t bytes : {cap, cap + 1})
        {
            // A new folder for each size, filled with all the sound files, so the file under test
            // is the only unusual one.
            const support::TempFolder folder("storycheck-\xC3\xA9-");
            for (const auto& [relative, content] : fixture.files)
            {
                std::filesystem::create_directories((folder.path() / relative).parent_path());
                (void)folder.write(relative, core::toJson(content));
            }
            std::string padded = reader.content;
            // Blanks after the document are legal JSON, so the padding changes the size and not
            // the meaning. The content must be shorter than the cap, because resize would
            // otherwise cut it.
            padded.resize(bytes, ' ');
            const std::string path = folder.write(reader.file, padded);
            // Only faults about the file as a whole are kept. The short introduction and newspaper
            // may have faults in their fields, and these say nothing about the size limit.
            std::vector<storycheck::Fault> fileFaults;
            for (const auto& fault : reader.check(folder.path().string()))
                if (fault.file == path && fault.path == "(file)")
                    fileFaults.push_back(fault);
            if (bytes > cap)
            {
                ASSERT_EQ(fileFaults.size(), 1u) << reader.label << describe(fileFaults);
                EXPECT_EQ(fileFaults[0].toString(), path + ": (file): larger than 1 MiB") << reader.label;
            }
            else
                EXPECT_TRUE(fileFaults.empty()) << reader.label << describe(fileFaults);
        }
}
