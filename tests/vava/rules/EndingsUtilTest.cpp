/*
 * Tests how an ending is chosen from five stats and a list of ending records, and how character
 * sound names map to asset paths. A test writes the stats into Reg::stats, builds an EndingsUtil
 * from a list or from the installed texts, and reads its ending field; the choice happens in the
 * constructor, so the stats must be in place first. GxG::random is swapped for a generator with a
 * known seed, so a twin with that seed can replay the draws and show whether the choice used any.
 * These globals outlive a test, which is why the fixture puts them back.
 */
#include "vava/util/EndingsUtil.h"
#include "vava/Reg.h"
#include "vava/util/StatsUtil.h"

#include "TextAssets.h"

#include "gx/GxG.h"
#include "gx/math/GxRandom.h"

#include "core/Error.h"
#include "core/Json.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

using vava::EndingsUtil;
using vava::Reg;
using vava::StatsUtil;

namespace
{
// The number itself does not matter, but the fixture's generator and a test's twin must start from
// the same one for their draws to match.
constexpr std::int32_t SEED = 4242;

class EndingsUtilTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept so that TearDown can hand the engine its own generator back.
        _oldRandom = GxG::random;
        GxG::random = std::make_shared<GxRandom>(SEED);
    }
    void TearDown() override
    {
        GxG::random = _oldRandom;
        Reg::resetForTests();
        // Drops the texts that ReadsTheEndingsFile installs, so they do not leak into later tests.
        kit::Assets::reset();
    }

    /// repPigs, repVava, restaurantQuality, wealthPigs, wealthVava.
    static void setStats(const std::array<std::int32_t, 5>& v)
    {
        // A fresh object replaces the one from an earlier call, and the fields are set directly so
        // that a test controls the exact ties.
        Reg::stats = std::make_shared<StatsUtil>();
        Reg::stats->repPigs = v[0];
        Reg::stats->repVava = v[1];
        Reg::stats->restaurantQuality = v[2];
        Reg::stats->wealthPigs = v[3];
        Reg::stats->wealthVava = v[4];
    }

    /// Ending records "name statOne check statTwo check" (the last is the fallback).
    static core::Dynamic endings(std::initializer_list<std::array<const char*, 5>> rows)
    {
        // Row order is kept, since both the fallback and the index drawn among tied records depend
        // on it.
        core::Dynamic list = core::Dynamic::array();
        for (const auto& row : rows)
            list.push(core::Dynamic::object({{"name", row[0]},
                                             {"statOne", row[1]},
                                             {"statOneCheck", row[2]},
                                             {"statTwo", row[3]},
                                             {"statTwoCheck", row[4]}}));
        return list;
    }

    static std::string chosen(const EndingsUtil& util) { return util.ending["name"].toString(); }

    /// True when GxG::random has not drawn since SetUp.
    static bool noDraw()
    {
        // The check compares the first draw of a new twin with the next draw of GxG::random; they
        // agree if the shared generator is still at its start. The check itself draws once, so it
        // belongs at the end of a test and works once.
        GxRandom twin(SEED);
        return GxG::random->int_(0, 1000000) == twin.int_(0, 1000000);
    }

    std::shared_ptr<GxRandom> _oldRandom;
};

// Its own conditions need both reputations to be the highest, which takes a tie at the top. With
// the uneven stats used below it is therefore no candidate and can win only by being last.
const std::array<const char*, 5> FALLBACK = {"fallback", "PigRep", "High", "VavaRep", "High"};

TEST_F(EndingsUtilTest, AllStatsEqualTakeTheLastRecord)
{
    // With five equal stats each one is both highest and lowest, so both records hold and weigh
    // the same, 5 + 3. An ordinary tie would cost a draw; noDraw shows that this case is settled
    // before that.
    setStats({10, 10, 10, 10, 10});
    const EndingsUtil util(endings({{"both high", "PigRep", "High", "VavaRep", "High"}, FALLBACK}));
    EXPECT_EQ(chosen(util), "fallback") << "every record would qualify";
    EXPECT_TRUE(noDraw());
}

TEST_F(EndingsUtilTest, NoCandidateTakesTheLastRecord)
{
    // PigRep 12 is the highest and VavaRep 5 the lowest, so "vava high" fails on both of its
    // conditions, and so does the lone record in the second list.
    setStats({12, 5, 10, 10, 10});
    EXPECT_EQ(chosen(EndingsUtil(endings({{"vava high", "VavaRep", "High", "PigRep", "Low"}, FALLBACK}))), "fallback");
    EXPECT_EQ(chosen(EndingsUtil(endings({{"only", "VavaRep", "High", "VavaRep", "High"}}))), "only")
        << "a single record is the fallback";
}

TEST_F(EndingsUtilTest, ConditionsAreHighestOrLowestWithTies)
{
    // The highest value is 12, shared by PigRep and VavaWealth, and the lowest is PigWealth's 3.
    // VavaRep 5 and RestaurantQuality 10 are neither, so they fail whichever way they are tested.
    setStats({12, 5, 10, 3, 12});
    const EndingsUtil util(endings({FALLBACK}));
    const struct
    {
        const char* stat;
        const char* check;
        bool holds;
    } CASES[] = {
        {"PigRep", "High", true},
        {"VavaWealth", "High", true}, // 12 ties 12
        {"RestaurantQuality", "High", false},
        {"PigWealth", "Low", true},
        {"PigWealth", "lowest", true}, // anything but "High" tests the lowest
        {"PigWealth", "high", true},
        {"PigRep", "high", false}, // case matters
        {"VavaRep", "Low", false},
        {"Luck", "High", false},
        {"Luck", "Low", false},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(util.checkEndingStat(c.stat, c.check), c.holds) << c.stat << " " << c.check;
    // A null stat names no stat, so the condition fails just as it does for the unknown "Luck".
    EXPECT_FALSE(util.checkEndingStat(core::Dynamic(), "High"));
    EXPECT_TRUE(util.checkEndingStat("PigWealth", core::Dynamic())) << "no check means the lowest";
}

TEST_F(EndingsUtilTest, TheHeaviestCandidateWinsWithoutADraw)
{
    // Pigs' reputation and wealth and the Vava's wealth share the highest value; quality is the lowest.
    setStats({20, 1, 0, 20, 20});
    // Both conditions must hold before the weights count. "not a candidate" would weigh 3 + 5 = 8
    // and beat "seven", but VavaRep is 1, far from the highest 20.
    const EndingsUtil util(endings({
        {"nine", "PigRep", "High", "PigWealth", "High"},           // 5 + 4
        {"seven", "PigRep", "High", "VavaWealth", "High"},         // 5 + 2
        {"five", "RestaurantQuality", "Low", "PigWealth", "High"}, // 1 + 4
        {"not a candidate", "VavaRep", "High", "PigRep", "High"},
        FALLBACK,
    }));
    EXPECT_EQ(chosen(util), "nine");
    // One record alone has the top weight of 9, so there is nothing to draw for.
    EXPECT_TRUE(noDraw());
}

TEST_F(EndingsUtilTest, TiedCandidatesArePickedByTheEngineRandom)
{
    setStats({20, 1, 0, 20, 20});
    // The twin starts where GxG::random starts, so its first draw foretells the pick between the
    // two tied records.
    GxRandom twin(SEED);
    // The index counts only the heaviest candidates: 0 means "nine A" although that is the second
    // row of the list, because "seven" has dropped out.
    const std::int32_t pick = twin.int_(0, 1);
    const EndingsUtil util(endings({
        {"seven", "PigRep", "High", "VavaWealth", "High"}, // 5 + 2
        {"nine A", "PigRep", "High", "PigWealth", "High"}, // 5 + 4
        {"nine B", "PigWealth", "High", "PigRep", "High"}, // 4 + 5
        FALLBACK,
    }));
    EXPECT_EQ(chosen(util), pick == 0 ? "nine A" : "nine B");
    // Both generators have now drawn once if the choice drew once; an extra or missing draw would
    // put them out of step here.
    EXPECT_EQ(GxG::random->int_(0, 1000000), twin.int_(0, 1000000)) << "exactly one draw";
}

TEST_F(EndingsUtilTest, TheLastCandidateCountsLikeAnyOther)
{
    // VavaRep 9 is the highest and PigRep 2 the lowest. A stat named in both conditions counts
    // twice, so the first record weighs 6 and the second 8. A search that stopped one candidate
    // early would return the first.
    setStats({2, 9, 5, 5, 5});
    const EndingsUtil util(endings({
        {"vava rep high", "VavaRep", "High", "VavaRep", "High"}, // 3 + 3
        {"pig rep low", "PigRep", "Low", "VavaRep", "High"},     // 5 + 3: last candidate, heaviest
        FALLBACK,
    }));
    EXPECT_EQ(chosen(util), "pig rep low");
}

TEST_F(EndingsUtilTest, WeightsRankTheStats)
{
    // The names must match exactly: "pigrep" weighs 0 like an unknown or empty name.
    const struct
    {
        const char* stat;
        std::int32_t weight;
    } CASES[] = {{"PigRep", 5}, {"PigWealth", 4}, {"VavaRep", 3}, {"VavaWealth", 2}, {"RestaurantQuality", 1},
                 {"pigrep", 0}, {"", 0}};
    for (const auto& c : CASES)
        EXPECT_EQ(EndingsUtil::getStatWeight(c.stat), c.weight) << c.stat;
    EXPECT_EQ(EndingsUtil::getStatWeight(core::Dynamic()), 0);
}

TEST_F(EndingsUtilTest, AnEmptyListStillEndsTheGame)
{
    setStats({12, 5, 10, 10, 10});
    // With no records there is not even a last one to fall back on, so the ending has to come from
    // somewhere other than the list.
    const EndingsUtil util(core::Dynamic::array());
    ASSERT_TRUE(util.ending.isObject());
    EXPECT_TRUE(util.ending["statOneImg"].isString());
    EXPECT_TRUE(util.ending["statTwoImg"].isNull()) << "one picture";
    // The field holds a sound's name, which characterSoundPath turns into a path, and not the path
    // itself.
    EXPECT_TRUE(EndingsUtil::isCharacterSoundName(util.ending["statOneSnd"].asString()));
    EXPECT_FALSE(util.ending["endingTxt"].asString().empty());
}

TEST_F(EndingsUtilTest, ReadsTheEndingsFile)
{
    auto assets = vava::test::TextAssets::install();
    setStats({12, 5, 10, 10, 10});
    // PigRep 12 is the highest and VavaRep 5 the lowest, so "pigs" meets both conditions and wins
    // over the last record, which has none.
    assets->texts[EndingsUtil::ENDINGS_JSON] =
        R"([{"name": "pigs", "statOne": "PigRep", "statOneCheck": "High", "statTwo": "VavaRep", "statTwoCheck":
        "Low"}, {"name": "fallback"}])";
    EXPECT_EQ(chosen(EndingsUtil()), "pigs");

    // An empty array is valid content and leads to the built-in ending, unlike the broken texts
    // below, which are errors.
    assets->texts[EndingsUtil::ENDINGS_JSON] = "[]";
    EXPECT_EQ(EndingsUtil().ending["statOneImg"], EndingsUtil::builtInEnding()["statOneImg"]);

    // Three ways to fail: an object where an array is expected, text that breaks off, and no file
    // at all, marked by the null pointer.
    for (const char* bad : {"{\"a\": 1}", "[{", static_cast<const char*>(nullptr)})
    {
        if (bad)
            assets->texts[EndingsUtil::ENDINGS_JSON] = bad;
        else
            assets->texts.erase(EndingsUtil::ENDINGS_JSON);
        // Whatever the failing load prints is captured and thrown away, to keep the test log
        // readable.
        testing::internal::CaptureStdout();
        try
        {
            const EndingsUtil util;
            ADD_FAILURE() << "no error for " << (bad ? bad : "a missing file");
        }
        catch (const core::Error& e)
        {
            // The message must contain the path, so that whoever edits the file can tell which one
            // is broken.
            EXPECT_NE(std::string(e.what()).find(EndingsUtil::ENDINGS_JSON), std::string::npos) << e.what();
        }
        testing::internal::GetCapturedStdout();
    }
}

TEST_F(EndingsUtilTest, CharacterSoundsByName)
{
    // Names are matched with their case, so "vavagood" is unknown and gives an empty path instead
    // of an error.
    const struct
    {
        const char* name;
        const char* path;
    } CASES[] = {
        {"PigsBad", "assets/sounds/ogg/event_pig_bad.ogg"},
        {"PigsGood", "assets/sounds/ogg/event_pig_good.ogg"},
        {"PigsNeutral", "assets/sounds/ogg/event_pig_neutral.ogg"},
        {"VavaBad", "assets/sounds/ogg/event_vava_bad.ogg"},
        {"VavaGood", "assets/sounds/ogg/event_vava_good.ogg"},
        {"VavaNeutral", "assets/sounds/ogg/event_vava_neutral.ogg"},
        {"", ""},
        {"vavagood", ""},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(EndingsUtil::characterSoundPath(c.name), c.path) << c.name;
    EXPECT_EQ(EndingsUtil::characterSoundPath(core::Dynamic()), "");
}
} // namespace
