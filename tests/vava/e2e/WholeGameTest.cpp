// Whole games through the real screens, headless with a stepped clock: from the title through seven days to
// the ending and back to the title, played by a seeded random player with clicks and keys; then many seeds
// for crashes, hangs and screens left behind. MARROWICK_E2E_SEEDS=<n> plays n seeds instead of a minute's worth.
#include "support/GameDriver.h"
#include "support/GamePlayer.h"

#include "vava/Reg.h"
#include "vava/states/EndState.h"
#include "vava/states/GameState.h"
#include "vava/states/PausedState.h"
#include "vava/states/TitleState.h"
#include "vava/util/EndingsUtil.h"
#include "vava/util/SaveFileUtil.h"
#include "vava/util/StatsUtil.h"

#include "gx/GxG.h"

#include "core/Dynamic.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using core::Dynamic;
using support::GameDriver;
using support::GamePlayer;
using vava::Reg;

/// What the game looked like when its ending screen opened.
struct GameEnd
{
    std::int32_t curDay = 0;
    std::int32_t turnsTaken = 0;
    bool singlePlayer = true;
    std::string playerOne;
    std::vector<std::string> vavaChoices;
    std::vector<std::string> pigsChoices;
    Dynamic ending;
    Dynamic endings;
    Dynamic expectedCandidates; // the endings the rules allow for these stats
};

bool onTitle()
{
    auto* title = dynamic_cast<vava::TitleState*>(GxG::get_state().get());
    return title != nullptr && title->subState == nullptr;
}

vava::EndState* onEnding()
{
    return dynamic_cast<vava::EndState*>(GxG::get_state().get());
}

// The ending rules worked out apart from the chooser: among the records but the last whose two stat
// conditions hold, those of the highest weight; the last record when none holds or all stats are equal.
Dynamic allowedEndings(const vava::EndingsUtil& rules, const Dynamic& endings)
{
    const vava::StatsUtil& s = *Reg::stats;
    const std::array<std::int32_t, 5> stats{s.repPigs, s.repVava, s.restaurantQuality, s.wealthPigs, s.wealthVava};
    const bool allEqual = std::all_of(stats.begin(), stats.end(), [&](std::int32_t v) { return v == stats[0]; });
    Dynamic allowed = Dynamic::array();
    std::int32_t best = -1;
    for (std::size_t i = 0; i + 1 < endings.size() && !allEqual; ++i)
    {
        const Dynamic& e = endings[i];
        if (!rules.checkEndingStat(e["statOne"], e["statOneCheck"]) || !rules.checkEndingStat(e["statTwo"], e["statTwoCheck"]))
            continue;
        const std::int32_t weight = vava::EndingsUtil::getStatWeight(e["statOne"]) + vava::EndingsUtil::getStatWeight(e["statTwo"]);
        if (weight > best)
        {
            best = weight;
            allowed = Dynamic::array();
        }
        if (weight == best)
            allowed.mutableElements().push_back(e);
    }
    if (allowed.size() == 0)
        allowed.mutableElements().push_back(endings[endings.size() - 1]);
    return allowed;
}

std::set<std::string> strings(const Dynamic& list)
{
    std::set<std::string> result;
    if (list.isArray())
        for (const Dynamic& entry : list.elements())
            if (entry.isString())
                result.insert(entry.asString());
    return result;
}

class WholeGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reg::resetForTests();
        vava::TitleState::exitProgram = [this](int) { quitRequested = true; };
        vava::PausedState::exitProgram = [this](int) { quitRequested = true; };
    }
    void TearDown() override
    {
        vava::TitleState::exitProgram = nullptr;
        vava::PausedState::exitProgram = nullptr;
        Reg::resetForTests();
    }

    /// Plays from the title to the ending screen, records the end, then on back to the title.
    GameEnd playOneGame(GameDriver& driver, GamePlayer& player)
    {
        GameEnd end;
        EXPECT_TRUE(player.playUntil([] { return onEnding() != nullptr; }, 3000)) << player.failure();
        vava::EndState* ending = onEnding();
        if (ending == nullptr)
            return end;
        // The ending screen has made its choice in create; take the game as it stood then.
        driver.step();
        end.curDay = Reg::curDay;
        end.turnsTaken = Reg::turnsTaken;
        end.singlePlayer = Reg::singlePlayer;
        end.playerOne = Reg::playerOne;
        end.vavaChoices = Reg::vavaChoices;
        end.pigsChoices = Reg::pigsChoices;
        end.ending = ending->endingsUtil->ending;
        end.endings = ending->endingsUtil->endings;
        end.expectedCandidates = allowedEndings(*ending->endingsUtil, end.endings);
        EXPECT_TRUE(player.playUntil(onTitle, 600)) << player.failure();
        driver.step(5);
        std::printf("one game: %.0f s of game time\n", driver.seconds());
        return end;
    }

    void checkGame(const GameEnd& end, const GamePlayer::Record& record, bool twoPlayers)
    {
        EXPECT_EQ(end.singlePlayer, !twoPlayers);
        EXPECT_EQ(end.curDay, Reg::DAYS_PER_GAME + 1) << "seven days passed";
        EXPECT_EQ(end.turnsTaken, Reg::DAYS_PER_GAME * Reg::PLAYERS_PER_TURN);
        EXPECT_EQ(record.newspapers, 7) << "one newspaper a day";
        EXPECT_EQ(record.endings, 1);
        EXPECT_GE(record.turnBanners, 14);
        EXPECT_EQ(end.vavaChoices.size(), 7U) << "one pick a day";
        EXPECT_EQ(end.pigsChoices.size(), 7U);

        bool allowed = false;
        for (const Dynamic& candidate : end.expectedCandidates.elements())
            allowed = allowed || candidate.deepEquals(end.ending);
        EXPECT_TRUE(allowed) << "the stats select " << end.expectedCandidates.toString() << ", shown "
                             << end.ending.toString();

        // Back on the title, the save is read again from its file.
        std::set<std::string> humanRegions;
        std::set<std::string> humanPrefixes;
        const auto addSide = [&](const std::string& side, const std::vector<std::string>& picks) {
            for (const std::string& region : picks)
            {
                humanRegions.insert(region);
                humanPrefixes.insert(side + region);
            }
        };
        if (twoPlayers || end.playerOne == "Vava")
            addSide("Vava", end.vavaChoices);
        if (twoPlayers || end.playerOne == "Pigs")
            addSide("Pigs", end.pigsChoices);
        EXPECT_EQ(strings(vava::SaveFileUtil::getRegionsVisited()), humanRegions)
            << "visits: the human sides' regions, never the computer's";
        const std::set<std::string> choices = strings(vava::SaveFileUtil::getMainChoicesMade());
        std::set<std::string> choicePrefixes;
        for (const std::string& choice : choices)
        {
            for (const std::string suffix : {"One", "Two"})
                if (choice.size() > suffix.size() && choice.compare(choice.size() - suffix.size(), suffix.size(), suffix) == 0)
                    choicePrefixes.insert(choice.substr(0, choice.size() - suffix.size()));
        }
        EXPECT_EQ(choicePrefixes, humanPrefixes) << "a main choice for every human pick";
        for (const char* side : {"Vava", "Pigs"})
        {
            const bool fortuneTold = choices.count(std::string(side) + "WitchsHutTwo") > 0;
            const Dynamic fortunes =
                std::string(side) == "Vava" ? vava::SaveFileUtil::getVavaFortunes() : vava::SaveFileUtil::getPigsFortunes();
            EXPECT_EQ(fortunes.isArray() && fortunes.size() > 0, fortuneTold) << side << " fortunes";
        }
        std::int32_t index = -1;
        for (std::size_t i = 0; i < end.endings.size(); ++i)
            if (end.endings[i].deepEquals(end.ending))
                index = static_cast<std::int32_t>(i);
        const Dynamic found = vava::SaveFileUtil::getEndingsFound();
        ASSERT_TRUE(found.isArray());
        bool recorded = false;
        for (const Dynamic& entry : found.elements())
            recorded = recorded || (entry.isInt() && entry.asInt() == index);
        EXPECT_TRUE(recorded) << "ending " << index << " in " << found.toString();
    }

    bool quitRequested = false;
};

TEST_F(WholeGame, OnePlayerAgainstTheComputerFromTitleToEndingAndBack)
{
    GameDriver driver;
    GamePlayer player(driver, {.seed = 7, .twoPlayers = false, .mischief = true, .mayAbandon = false, .linger = 0, .onFrame = nullptr});
    const GameEnd end = playOneGame(driver, player);
    checkGame(end, player.record(), false);
    EXPECT_FALSE(quitRequested);
}

TEST_F(WholeGame, TwoPlayersFromTitleToEndingAndBack)
{
    GameDriver driver;
    GamePlayer player(driver, {.seed = 11, .twoPlayers = true, .mischief = true, .mayAbandon = false, .linger = 0, .onFrame = nullptr});
    const GameEnd end = playOneGame(driver, player);
    checkGame(end, player.record(), true);
    EXPECT_FALSE(quitRequested);
}

TEST_F(WholeGame, ManySeedsEndWithoutCrashHangOrScreenLeftBehind)
{
    const char* asked = std::getenv("MARROWICK_E2E_SEEDS");
    const int seeds = asked != nullptr ? std::atoi(asked) : 0;
    const auto budget = std::chrono::seconds(45);
    const auto started = std::chrono::steady_clock::now();
    int played = 0;
    for (std::uint32_t seed = 100; seeds > 0 ? played < seeds : (played < 2 || std::chrono::steady_clock::now() - started < budget);
         ++seed, ++played)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Reg::resetForTests();
        GameDriver driver;
        GamePlayer player(driver, {.seed = seed, .twoPlayers = seed % 3 == 0, .mischief = true, .mayAbandon = true, .linger = 0, .onFrame = nullptr});
        std::weak_ptr<GxState> map;
        bool leftTitle = false;
        const bool done = player.playUntil(
            [&] {
                if (auto state = std::dynamic_pointer_cast<vava::GameState>(GxG::get_state()))
                    map = state;
                if (!onTitle())
                    leftTitle = true;
                return leftTitle && onTitle();
            },
            3000);
        ASSERT_TRUE(done) << player.failure();
        driver.step(10);
        EXPECT_TRUE(onTitle()) << "back on the title with nothing open over it";
        EXPECT_TRUE(map.expired()) << "the map screen is gone once the title is back";
        EXPECT_FALSE(Reg::paused);
        EXPECT_FALSE(quitRequested);
        if (::testing::Test::HasFailure())
            break;
    }
    std::printf("played %d seeds\n", played);
}
} // namespace
