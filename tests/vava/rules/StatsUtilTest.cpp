#include "vava/util/StatsUtil.h"
#include "vava/Reg.h"

#include "core/Json.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

using vava::Reg;
using vava::StatsUtil;

namespace
{
using Stats = std::array<std::int32_t, 5>; // repPigs, repVava, restaurantQuality, wealthPigs, wealthVava

StatsUtil makeStats(const Stats& v)
{
    StatsUtil s;
    s.repPigs = v[0];
    s.repVava = v[1];
    s.restaurantQuality = v[2];
    s.wealthPigs = v[3];
    s.wealthVava = v[4];
    return s;
}

Stats valuesOf(const StatsUtil& s)
{
    return {s.repPigs, s.repVava, s.restaurantQuality, s.wealthPigs, s.wealthVava};
}

core::Dynamic record(const char* json)
{
    return core::parseJson(json, "test record");
}

class StatsUtilTest : public ::testing::Test
{
protected:
    void TearDown() override { Reg::resetForTests(); }
};

TEST_F(StatsUtilTest, StartsAtTheStartValues)
{
    EXPECT_EQ(valuesOf(StatsUtil()), (Stats{5, 5, 10, 10, 10}));
}

TEST_F(StatsUtilTest, TokensChangeTheStatsAndReadAsPhrases)
{
    const struct
    {
        const char* text;
        Stats before;
        const char* shown;
        Stats after;
    } CASES[] = {
        // Well-formed tokens, with the clamps of each stat.
        {"{0PRE}", {5, 5, 10, 10, 10}, "0 reputation", {5, 5, 10, 10, 10}},
        {"{3PRE}", {19, 5, 10, 10, 10}, "3 reputation", {20, 5, 10, 10, 10}},
        {"{-3WRE}", {5, 1, 10, 10, 10}, "3 reputation", {5, 0, 10, 10, 10}},
        {"{-5REQ}", {5, 5, 2, 10, 10}, "5 quality", {5, 5, 0, 10, 10}},
        {"{9REQ}", {5, 5, 30, 10, 10}, "9 quality", {5, 5, 39, 10, 10}},
        {"{-5PWE}", {5, 5, 10, 1, 10}, "5 wealth", {5, 5, 10, -4, 10}},
        {"{4WWE}", {5, 5, 10, 10, -2}, "4 wealth", {5, 5, 10, 10, 2}},
        {"Sales rise {2PWE} but {-1WRE}.",
         {5, 5, 10, 10, 10},
         "Sales rise 2 wealth but 1 reputation.",
         {5, 4, 10, 12, 10}},
        {"{1PRE}{1PRE} twice", {5, 5, 10, 10, 10}, "1 reputation1 reputation twice", {7, 5, 10, 10, 10}},
        // Texts without tokens, stray braces and malformed tokens.
        {"No tokens here.", {5, 5, 10, 10, 10}, "No tokens here.", {5, 5, 10, 10, 10}},
        {"a{b", {5, 5, 10, 10, 10}, "ab", {5, 5, 10, 10, 10}},
        {"a}b {1PWE}", {5, 5, 10, 10, 10}, "ab 1 wealth", {5, 5, 10, 11, 10}},
        {"x{}y", {5, 5, 10, 10, 10}, "xy", {5, 5, 10, 10, 10}},
        // An unknown code changes nothing and reads as the digit and a blank.
        {"got {2XYZ}!", {5, 5, 10, 10, 10}, "got 2 !", {5, 5, 10, 10, 10}},
        // A non-digit value is 0: the code still applies (by 0), and "0PRE" is not in the piece.
        {"{xPRE}", {5, 5, 10, 10, 10}, "xPRE", {5, 5, 10, 10, 10}},
        // Two digits: the value is the first ("1"), the code "2PR", which is unknown.
        {"{12PRE}", {5, 5, 10, 10, 10}, "1 E", {5, 5, 10, 10, 10}},
        // Without a closing brace the piece stays as it is.
        {"{2PRE", {5, 5, 10, 10, 10}, "2PRE", {5, 5, 10, 10, 10}},
        // Lower-case codes are not codes.
        {"{2pre}", {5, 5, 10, 10, 10}, "2 ", {5, 5, 10, 10, 10}},
        // A negative sign alone gives the value 0 and the code after two characters.
        {"{-PRE}", {5, 5, 10, 10, 10}, "-PRE", {5, 5, 10, 10, 10}},
    };
    for (const auto& c : CASES)
    {
        Reg::stats = std::make_shared<StatsUtil>(makeStats(c.before));
        EXPECT_EQ(StatsUtil::parseForStats(c.text), c.shown) << c.text;
        EXPECT_EQ(valuesOf(*Reg::stats), c.after) << c.text;
    }
}

TEST_F(StatsUtilTest, OutsideAGameTokensStillReadAsPhrases)
{
    EXPECT_EQ(StatsUtil::parseForStats("win {2PRE}"), "win 2 reputation");
}

TEST_F(StatsUtilTest, TellsWellFormedTokensFromMalformedOnes)
{
    const struct
    {
        const char* body;
        bool wellFormed;
    } CASES[] = {
        {"3REQ", true},   {"-2PWE", true},   {"0WRE", true},   {"9WWE", true},  {"1PRE", true},
        {"10PRE", false}, {"2ABC", false},   {"", false},      {"-PRE", false}, {"2pre", false},
        {"2PRE ", false}, {"--2PRE", false}, {"+2PRE", false}, {"-0PRE", false}, {"-0WWE", false},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(StatsUtil::isWellFormedToken(c.body), c.wellFormed) << '"' << c.body << '"';
}

TEST_F(StatsUtilTest, FindsTokensAndStrayBracesWhereTheGameSplitsThem)
{
    const auto tokens = StatsUtil::findTokens("a {2PRE} b} {x {-1WWE}");
    ASSERT_EQ(tokens.size(), 4U);
    EXPECT_EQ(tokens[0].offset, 2U);
    EXPECT_EQ(tokens[0].length, 6U);
    EXPECT_EQ(tokens[0].body, "2PRE");
    EXPECT_TRUE(tokens[0].wellFormed);
    EXPECT_EQ(tokens[1].offset, 10U) << "the closing brace after the token stands alone";
    EXPECT_FALSE(tokens[1].wellFormed);
    EXPECT_EQ(tokens[2].offset, 12U) << "a brace that the next one opens before it closes";
    EXPECT_EQ(tokens[2].length, 1U);
    EXPECT_EQ(tokens[3].body, "-1WWE");
    EXPECT_TRUE(tokens[3].wellFormed);
    EXPECT_EQ(StatsUtil::phraseOf("-1WWE"), "1 wealth");
}

TEST_F(StatsUtilTest, HighLowTestIsStrictlyAbove)
{
    const StatsUtil stats = makeStats({5, 7, 10, 3, 12});
    const struct
    {
        const char* result;
        bool high;
    } CASES[] = {
        {R"({"statCheck": "VavaRep", "statVal": 6})", true},
        {R"({"statCheck": "VavaRep", "statVal": 7})", false},
        {R"({"statCheck": "VavaRep", "statVal": 6.5})", true},
        {R"({"statCheck": "VavaRep", "statVal": 7.5})", false},
        {R"({"statCheck": "PigWealth", "statVal": 2})", true},
        {R"({"statCheck": "PigRep", "statVal": 5})", false},
        {R"({"statCheck": "RestaurantQuality", "statVal": 9})", true},
        {R"({"statCheck": "VavaWealth", "statVal": 12})", false},
        {R"({"statVal": 0})", false},
        {R"({"statCheck": "vavarep", "statVal": 0})", false},
        {R"({"statCheck": "VavaRep"})", false},
        {R"({"statCheck": "VavaRep", "statVal": "6"})", false},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(stats.checkHiLowStat(record(c.result)), c.high) << c.result;
}

TEST_F(StatsUtilTest, ThreeBranchTakesModerateForFiveAndSixOnly)
{
    const core::Dynamic result = record(R"({"statCheck": "PigRep", "resultHighBranchTxt": "high",
        "resultModerateBranchTxt": "moderate", "resultLowBranchTxt": "low"})");
    const struct
    {
        std::int32_t repPigs;
        const char* text;
    } CASES[] = {{0, "low"}, {4, "low"}, {5, "moderate"}, {6, "moderate"}, {7, "high"}, {20, "high"}};
    for (const auto& c : CASES)
        EXPECT_EQ(makeStats({c.repPigs, 5, 10, 10, 10}).checkThreeBranchStat(result), core::Dynamic(c.text))
            << c.repPigs;

    const StatsUtil high = makeStats({9, 9, 9, 9, 9});
    EXPECT_EQ(high.checkThreeBranchStat(record(R"({"resultLowBranchTxt": "low", "resultHighBranchTxt": "h"})")),
              core::Dynamic("low"))
        << "no statCheck";
    EXPECT_EQ(high.checkThreeBranchStat(record(R"({"statCheck": "Luck", "resultLowBranchTxt": "low"})")),
              core::Dynamic("low"))
        << "unknown stat";
    EXPECT_TRUE(high.checkThreeBranchStat(record(R"({"statCheck": "PigRep"})")).isNull()) << "missing text";
}

TEST_F(StatsUtilTest, ResultTextFollowsTheResultType)
{
    const StatsUtil stats = makeStats({5, 8, 10, 10, 10});
    EXPECT_EQ(stats.resultText(record(R"({"resultTxt": "plain"})")), core::Dynamic("plain"));
    EXPECT_EQ(stats.resultText(record(R"({"resultType": "HiLowStat", "statCheck": "VavaRep", "statVal": 7,
        "resultHighStatTxt": "above", "resultLowStatTxt": "below"})")),
              core::Dynamic("above"));
    EXPECT_EQ(stats.resultText(record(R"({"resultType": "ThreeBranch", "statCheck": "PigRep",
        "resultHighBranchTxt": "h", "resultModerateBranchTxt": "m", "resultLowBranchTxt": "l"})")),
              core::Dynamic("m"));
    EXPECT_EQ(stats.resultText(record(R"({"resultType": "hilowstat", "resultTxt": "plain"})")), core::Dynamic("plain"))
        << "the type is matched exactly";
}

TEST_F(StatsUtilTest, HeadlineGoesToTheLeadingSideAndTiesToTheLaterStat)
{
    const struct
    {
        Stats stats;
        const char* leader;
    } CASES[] = {
        {{10, 10, 10, 10, 10}, "Vava"}, // all equal: the last stat (Vava's wealth) wins
        {{5, 5, 10, 10, 10}, "Vava"},   // start values: Vava's wealth ties Pigs' wealth and comes later
        {{12, 5, 10, 10, 10}, "Pigs"},  {{5, 5, 10, 11, 10}, "Pigs"},
        {{11, 5, 11, 10, 10}, "Vava"},                               // quality counts for the Vava and ties go later
        {{3, 9, 2, 1, 0}, "Vava"},      {{0, 0, 0, -1, -2}, "Vava"}, // quality 0 at index 2 is the last of the largest
        {{0, 0, -5, 0, -1}, "Pigs"}, // Pigs' wealth at index 3 is the last of the largest
    };
    for (const auto& c : CASES)
        EXPECT_EQ(makeStats(c.stats).getHeadlinePerStats(), c.leader)
            << c.stats[0] << " " << c.stats[1] << " " << c.stats[2] << " " << c.stats[3] << " " << c.stats[4];
}
} // namespace
