// Whole games through the real screens, headless with a stepped clock: from the title through seven days to
// the ending and back to the title, played by a seeded random player with clicks and keys. A seed fixes the
// whole game (the player's moves, the computer's, every shuffle and the sound's clock), so each game is
// written down as a transcript that the same seed writes again byte for byte, and the rules a player
// relies on are checked as it is played. A fixed set of seeds plays both modes; MARROWICK_E2E_SEEDS=<n>
// plays n seeds instead, from MARROWICK_E2E_FROM=<first> on, MARROWICK_E2E_SEED=<n> replays one seed and
// prints its transcript. A run goes on past a failing game and names every failing seed at its end. SIGINT
// or SIGTERM ends the game being played and the run with it.
#include "support/GameDriver.h"
#include "support/GamePlayer.h"
#include "support/GameSeed.h"
#include "support/GameTranscript.h"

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
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
using core::Dynamic;
using support::GameDriver;
using support::GamePlayer;
using support::GameSeed;
using support::GameTranscript;
using vava::Reg;

// Set by SIGINT or SIGTERM: the game being played ends at once and no further game starts. A second
// signal ends the process as it would have.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void requestStop(int signal)
{
    if (stopRequested != 0)
    {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    stopRequested = 1;
    constexpr char MESSAGE[] = "\nstopping: no further game (signal again to end at once)\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, MESSAGE, sizeof MESSAGE - 1);
}

// The game reads its assets relative to the folder it runs in, and the build keeps them beside the test
// program: started from anywhere else, the run moves there. Signals are taken before the platform starts,
// which then leaves them to us.
class WholeGameEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::error_code error;
        if (!std::filesystem::exists("manifest", error))
        {
            const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
            if (!error)
                std::filesystem::current_path(program.parent_path(), error);
        }
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
    }
};
[[maybe_unused]] ::testing::Environment* const WHOLE_GAME = ::testing::AddGlobalTestEnvironment(new WholeGameEnvironment);

std::optional<std::uint32_t> seedFromEnvironment(const char* name)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
}

/// The player of a seed: the seed alone chooses the mode and the player's habits, so that naming it replays
/// the game. Odd seeds are two-player games; one seed in four may also abandon the game for the title.
GamePlayer::Options playerFor(std::uint32_t seed)
{
    return {.seed = seed, .twoPlayers = seed % 2 == 1, .mischief = true, .mayAbandon = seed % 4 == 2, .linger = 0,
            .onFrame = nullptr};
}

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

    /// One seeded game, as the transcript wrote it and as it ended.
    struct SeededGame
    {
        std::string transcript;
        std::vector<std::string> faults;
        GameTranscript::Coverage coverage;
        std::optional<GameEnd> end; // when the game reached its ending screen
        std::string failure;        // why the player gave up, when it did
        bool reachedMap = false;    // the game got as far as the map
        bool leftForTitle = false;  // back on the title from the pause, without an ending
    };

    /// Plays the player's seed from the title until the title is back after the map was reached (through the
    /// ending, or abandoned from the pause when the player may), checking the whole game when it reached its
    /// ending. The credits or the settings over the title, or the player selection left for the title, are
    /// no game: the player goes on from the title.
    SeededGame play(const GamePlayer::Options& options)
    {
        SCOPED_TRACE("seed " + std::to_string(options.seed));
        SeededGame game;
        Reg::resetForTests();
        GameSeed seed(options.seed);
        GameDriver driver;
        seed.seedEngine();
        GameTranscript transcript(driver);
        transcript.heading("seed " + std::to_string(options.seed) + ", " +
                           (options.twoPlayers ? "two players" : "one player against the computer"));
        GamePlayer player(driver, options);
        std::weak_ptr<GxState> map;
        const bool done = player.playUntil(
            [&] {
                if (stopRequested != 0)
                    return true;
                if (auto state = std::dynamic_pointer_cast<vava::GameState>(GxG::get_state()))
                {
                    map = state;
                    game.reachedMap = true;
                }
                if (vava::EndState* ending = onEnding(); ending != nullptr && !game.end)
                    game.end = endOf(*ending);
                return game.reachedMap && onTitle();
            },
            3000);
        game.failure = player.failure();
        if (stopRequested != 0)
            return game;
        EXPECT_TRUE(done) << game.failure;
        EXPECT_TRUE(game.reachedMap) << "seed " << options.seed << " never reached the map: it played no game";
        driver.step(10);
        game.leftForTitle = game.reachedMap && !game.end;
        if (game.leftForTitle)
        {
            EXPECT_GT(player.record().backToTitle, 0)
                << "back on the title without an ending, and the player never chose Back to Title";
        }
        EXPECT_TRUE(onTitle()) << "back on the title with nothing open over it";
        EXPECT_TRUE(map.expired()) << "the map screen is gone once the title is back";
        EXPECT_FALSE(Reg::paused);
        EXPECT_FALSE(quitRequested);
        if (game.end)
            checkGame(*game.end, player.record(), options.twoPlayers);
        game.transcript = transcript.text();
        game.faults = transcript.faults();
        game.coverage = transcript.coverage();
        for (const std::string& fault : game.faults)
            ADD_FAILURE() << fault;
        return game;
    }

    /// Prints the seed and transcript of the game when the test has failed.
    static void report(const SeededGame& game, std::uint32_t seed)
    {
        if (::testing::Test::HasFailure())
            print(game, seed);
    }
    /// Prints the game's transcript and how to replay its seed.
    static void print(const SeededGame& game, std::uint32_t seed)
    {
        std::printf("%s--- replay with MARROWICK_E2E_SEED=%u build/test/vava_e2e_tests --gtest_filter='*Seeds*'\n",
                    game.transcript.c_str(), seed);
    }
    /// The failures the running test has reported so far.
    static int failedParts()
    {
        const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int failed = 0;
        for (int i = 0; i < result->total_part_count(); ++i)
            failed += result->GetTestPartResult(i).failed() ? 1 : 0;
        return failed;
    }

    /// The game as it stood when its ending screen opened (the ending is chosen as the screen is made).
    static GameEnd endOf(const vava::EndState& ending)
    {
        GameEnd end;
        end.curDay = Reg::curDay;
        end.turnsTaken = Reg::turnsTaken;
        end.singlePlayer = Reg::singlePlayer;
        end.playerOne = Reg::playerOne;
        end.vavaChoices = Reg::vavaChoices;
        end.pigsChoices = Reg::pigsChoices;
        if (ending.endingsUtil)
        {
            end.ending = ending.endingsUtil->ending;
            end.endings = ending.endingsUtil->endings;
            end.expectedCandidates = allowedEndings(*ending.endingsUtil, end.endings);
        }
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
        // The ending seen is not recorded: the key keeps its first-run value.
        const Dynamic found = vava::SaveFileUtil::getEndingsFound();
        ASSERT_TRUE(found.isArray());
        EXPECT_EQ(found.size(), 0u) << "endings found " << found.toString();
    }

    /// Plays the seed's game from the title and checks it reached an ending.
    void playsToAnEnding(std::uint32_t seed)
    {
        if (stopRequested != 0)
            GTEST_SKIP() << "stopped";
        const SeededGame game = play(playerFor(seed));
        report(game, seed);
        EXPECT_TRUE(game.end.has_value()) << "the ending was reached";
    }

    bool quitRequested = false;
};

TEST_F(WholeGame, OnePlayerAgainstTheComputerFromTitleToEndingAndBack)
{
    playsToAnEnding(8);
}

TEST_F(WholeGame, TwoPlayersFromTitleToEndingAndBack)
{
    playsToAnEnding(11);
}

// A second click on Play as the title went to black once reached the player selection before it showed, on
// "2 PLAYERS", which lies under Play: this seed's game against the computer ended as a two-player one.
TEST_F(WholeGame, Seed348StaysTheOnePlayerGameItChose)
{
    playsToAnEnding(348);
}

TEST_F(WholeGame, OneSeedPlaysTheSameGameByteForByte)
{
    if (stopRequested != 0)
        GTEST_SKIP() << "stopped";
    const SeededGame first = play(playerFor(100));
    const SeededGame second = play(playerFor(100));
    if (stopRequested != 0)
        GTEST_SKIP() << "stopped";
    ASSERT_TRUE(first.end.has_value());
    EXPECT_EQ(first.transcript, second.transcript);
    report(second, 100);
}

// CI plays these seeds, both modes: even seeds against the computer, odd ones two players.
constexpr std::uint32_t FIRST_SEED = 100;
constexpr std::uint32_t CI_SEEDS = 6;

TEST_F(WholeGame, SeedsPlayWholeGamesByTheRules)
{
    const std::optional<std::uint32_t> one = seedFromEnvironment("MARROWICK_E2E_SEED");
    const std::optional<std::uint32_t> count = seedFromEnvironment("MARROWICK_E2E_SEEDS");
    const std::optional<std::uint32_t> from = seedFromEnvironment("MARROWICK_E2E_FROM");
    const std::uint32_t first = one.value_or(from.value_or(FIRST_SEED));
    const std::uint32_t seeds = one ? 1 : count.value_or(CI_SEEDS);
    GameTranscript::Coverage covered;
    std::uint32_t played = 0;
    std::int32_t endings = 0;
    std::int32_t leftForTitle = 0;
    std::int32_t modes[2] = {0, 0};
    std::vector<std::uint32_t> failing;
    for (std::uint32_t seed = first; played < seeds && stopRequested == 0; ++seed)
    {
        const int faultsBefore = failedParts();
        const SeededGame game = play(playerFor(seed));
        if (stopRequested != 0)
            break;
        ++played;
        const bool failed = failedParts() > faultsBefore;
        if (failed)
            failing.push_back(seed);
        if (failed || one)
            print(game, seed);
        ++modes[playerFor(seed).twoPlayers ? 1 : 0];
        endings += game.end ? 1 : 0;
        leftForTitle += game.leftForTitle ? 1 : 0;
        const GameTranscript::Coverage& c = game.coverage;
        covered.turns += c.turns;
        covered.threeBranchResults += c.threeBranchResults;
        covered.hiLowResults += c.hiLowResults;
        covered.unlocks += c.unlocks;
        covered.threeChoiceSideEvents += c.threeChoiceSideEvents;
        covered.computerTwoChoiceSideChoices += c.computerTwoChoiceSideChoices;
        covered.fortunes += c.fortunes;
        covered.newspapersClosed += c.newspapersClosed;
    }
    std::printf("%d endings and %d games left for the title in %u seeds from %u (%d one-player, %d two-player), "
                "%d turns; %d three-branch and %d high-low results, %d unlocks, %d fortunes, %d computer choices "
                "among two%s\n",
                endings, leftForTitle, played, first, modes[0], modes[1], covered.turns, covered.threeBranchResults,
                covered.hiLowResults, covered.unlocks, covered.fortunes, covered.computerTwoChoiceSideChoices,
                stopRequested != 0 ? " (stopped)" : "");
    if (!failing.empty())
    {
        std::string names;
        for (const std::uint32_t seed : failing)
            names += (names.empty() ? "" : " ") + std::to_string(seed);
        std::printf("%zu failing seeds: %s\n", failing.size(), names.c_str());
        ADD_FAILURE() << failing.size() << " of " << played << " seeds failed: " << names;
    }
    if (one || count || from || stopRequested != 0 || ::testing::Test::HasFailure())
        return;
    // The fixed seeds reach every rule the transcript checks, so a broken rule cannot pass unseen.
    EXPECT_GT(modes[0], 0);
    EXPECT_GT(modes[1], 0);
    EXPECT_GT(covered.threeBranchResults, 0);
    EXPECT_GT(covered.hiLowResults, 0);
    EXPECT_GT(covered.unlocks, 0);
    EXPECT_GT(covered.fortunes, 0);
    EXPECT_GT(covered.computerTwoChoiceSideChoices, 0);
    EXPECT_GT(covered.newspapersClosed, 0);
}
} // namespace
