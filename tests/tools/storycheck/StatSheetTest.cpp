/*
 * Checks how StatSheet turns the stat tokens in a text into changes of five numbers, picks the
 * result text a record gives for those numbers, and names the leading side. The two table tests
 * build a new sheet for each row, so no row depends on the one before it. The position of a value
 * in the array carries meaning: it decides which stat a token changes and which stat wins a tie.
 */
#include "storycheck/StatSheet.h"

#include "core/Json.h"

#include <gtest/gtest.h>

using storycheck::Side;
using storycheck::StatSheet;

TEST(StatSheet, AppliesTokensWithTheGameClamps)
{
    using V = std::array<std::int32_t, StatSheet::STAT_COUNT>; // repPigs, repVava, quality, wealthPigs, wealthVava
    // The limits differ by stat. The Pigs' reputation stops at 20 (19 + 3 gives 20), the Vava's
    // stops at 0 (1 - 3 gives 0) and so does quality, but the Pigs' wealth goes below zero (1 - 5
    // gives -4). Repeated tokens add up: 10 + 9 + 9 = 28.
    const struct
    {
        const char* text;
        V before, after;
    } CASES[] = {
        {"{0PRE}", {5, 5, 10, 10, 10}, {5, 5, 10, 10, 10}},
        {"{3PRE}", {19, 5, 10, 10, 10}, {20, 5, 10, 10, 10}},
        {"{-3WRE}", {5, 1, 10, 10, 10}, {5, 0, 10, 10, 10}},
        {"{-5REQ}", {5, 5, 2, 10, 10}, {5, 5, 0, 10, 10}},
        {"{-5PWE}", {5, 5, 10, 1, 10}, {5, 5, 10, -4, 10}},
        {"Sales rise {2PWE} but {-1WRE}.", {5, 5, 10, 10, 10}, {5, 4, 10, 12, 10}},
        {"{9WWE}{9WWE}", {5, 5, 10, 10, 10}, {5, 5, 10, 10, 28}},
        {"{2XYZ} {12PRE} {2PRE", {5, 5, 10, 10, 10}, {5, 5, 10, 10, 10}},
        // As in the game, a token is read from its first characters up to the next "{", so text before a late
        // closing brace does not stop it.
        {"{2PRE, he said} then", {5, 5, 10, 10, 10}, {7, 5, 10, 10, 10}},
    };
    for (const auto& c : CASES)
    {
        StatSheet stats(c.before);
        stats.applyTokens(c.text);
        EXPECT_EQ(stats.values(), c.after) << c.text;
    }
}

TEST(StatSheet, ChoosesTheResultTextByTheStats)
{
    const core::Dynamic hiLow = core::parseJson(R"({"resultType": "HiLowStat", "statCheck": "VavaRep", "statVal": 6,
        "resultHighStatTxt": "high", "resultLowStatTxt": "low"})",
                                                "hiLow");
    const core::Dynamic three = core::parseJson(R"({"resultType": "ThreeBranch", "statCheck": "PigRep",
        "resultHighBranchTxt": "high", "resultModerateBranchTxt": "moderate", "resultLowBranchTxt": "low"})",
                                                "three");
    // Without statCheck the record still yields a text. Its row sets repPigs to 9, which would
    // give "high" if a missing name fell back to PigRep.
    const core::Dynamic noStat = core::parseJson(R"({"resultType": "ThreeBranch",
        "resultHighBranchTxt": "high", "resultModerateBranchTxt": "moderate", "resultLowBranchTxt": "low"})",
                                                 "noStat");
    const core::Dynamic plain = core::parseJson(R"({"resultTxt": "plain"})", "plain");
    const struct
    {
        const char* label;
        const core::Dynamic& record;
        std::int32_t repPigs, repVava;
        const char* text;
    } CASES[] = {
        {"equal to the threshold is low", hiLow, 5, 6, "low"},
        {"above the threshold is high", hiLow, 5, 7, "high"},
        {"below 5 is the low branch", three, 4, 5, "low"},
        {"5 is moderate", three, 5, 5, "moderate"},
        {"6 is moderate", three, 6, 5, "moderate"},
        {"7 is high", three, 7, 5, "high"},
        {"no stat named is the low branch", noStat, 9, 5, "low"},
        {"any other type is the plain text", plain, 5, 5, "plain"},
    };
    for (const auto& c : CASES)
    {
        // Only the two reputations vary, since the records name no other stat.
        const StatSheet stats({c.repPigs, c.repVava, 10, 10, 10});
        EXPECT_EQ(stats.resultText(c.record).toString(), c.text) << c.label;
    }
}

TEST(StatSheet, GivesTiesForTheLeadToTheLaterStat)
{
    EXPECT_EQ(StatSheet().leader(), Side::Vava) << "start values: wealthVava ties wealthPigs and comes later";
    EXPECT_EQ(StatSheet({10, 10, 10, 10, 10}).leader(), Side::Vava);
    EXPECT_EQ(StatSheet({12, 5, 10, 10, 10}).leader(), Side::Pigs);
    EXPECT_EQ(StatSheet({5, 5, 10, 11, 10}).leader(), Side::Pigs);
    // Here repPigs and quality tie at 11, and quality wins because it stands later in the array.
    EXPECT_EQ(StatSheet({11, 5, 11, 10, 10}).leader(), Side::Vava) << "quality counts for the Vava";
}
