// The story content as shipped in assets/story: no fault, no empty draw in seven days, every ending reachable,
// and either side able to lead the newspaper.
#include "storycheck/PhraseCheck.h"
#include "storycheck/PlaySimulator.h"
#include "storycheck/StatSheet.h"
#include "storycheck/StoryChecker.h"
#include "storycheck/StoryLibrary.h"
#include "storycheck/TextRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>

using storycheck::PlaySimulator;
using storycheck::Side;
using storycheck::StatSheet;
using storycheck::StoryChecker;
using storycheck::StoryLibrary;
using storycheck::TurnPick;

namespace
{
const StoryLibrary& shipped()
{
    static const StoryLibrary library(MARROWICK_STORY_DIR);
    return library;
}

constexpr int REGION_COUNT = static_cast<int>(StoryLibrary::REGIONS.size());
constexpr int DAYS = static_cast<int>(StoryChecker::DAYS_PER_GAME);

Side other(Side side)
{
    return side == Side::Vava ? Side::Pigs : Side::Vava;
}

/// A turn picked uniformly among the regions that still have an event for the side; nothing when none has.
std::optional<TurnPick> randomTurn(PlaySimulator& game, Side side)
{
    std::vector<int> open;
    for (int region = 0; region < REGION_COUNT; ++region)
        if (game.sideChoiceCount(region, side) > 0)
            open.push_back(region);
    if (open.empty())
        return std::nullopt;
    auto& random = game.random();
    TurnPick pick;
    pick.region = open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(random)];
    pick.mainChoice = std::uniform_int_distribution<int>(0, 1)(random);
    pick.sideChoice = std::uniform_int_distribution<int>(0, game.sideChoiceCount(pick.region, side) - 1)(random);
    return pick;
}

using Score = std::function<double(const StatSheet&)>;

/// The turn whose result scores best, with random ties; now and then (`explore`) a random turn instead, so that
/// different seeds try different roads.
TurnPick greedyTurn(PlaySimulator& game, Side side, const Score& score, double explore)
{
    auto& random = game.random();
    if (std::uniform_real_distribution<double>(0, 1)(random) < explore)
        if (const auto pick = randomTurn(game, side))
            return *pick;
    TurnPick best;
    double bestScore = -1e18;
    for (int region = 0; region < REGION_COUNT; ++region)
        for (int mainChoice = 0; mainChoice < 2; ++mainChoice)
            for (int sideChoice = 0; sideChoice < game.sideChoiceCount(region, side); ++sideChoice)
            {
                const TurnPick pick{region, mainChoice, sideChoice};
                const double value =
                    score(*game.preview(side, pick)) + std::uniform_real_distribution<double>(0, 0.01)(random);
                if (value > bestScore)
                {
                    bestScore = value;
                    best = pick;
                }
            }
    return best;
}

int margin(const StatSheet& stats, StatSheet::Stat high, StatSheet::Stat low)
{
    int aboveAll = 1 << 20, belowAll = 1 << 20;
    for (int i = 0; i < StatSheet::STAT_COUNT; ++i)
    {
        const auto stat = static_cast<StatSheet::Stat>(i);
        if (stat != high)
            aboveAll = std::min(aboveAll, stats.value(high) - stats.value(stat));
        if (stat != low)
            belowAll = std::min(belowAll, stats.value(stat) - stats.value(low));
    }
    return std::min(aboveAll, belowAll);
}

// The records of endings.json whose two conditions hold for these stats, the fallback excepted.
std::vector<std::size_t> qualifyingEndings(const StatSheet& stats)
{
    const auto holds = [&](const core::Dynamic& ending, const char* statField, const char* checkField)
    {
        const auto stat = StatSheet::statNamed(ending[statField].toString());
        if (!stat)
            return false;
        for (int i = 0; i < StatSheet::STAT_COUNT; ++i)
        {
            const auto otherStat = static_cast<StatSheet::Stat>(i);
            const bool high = ending[checkField].toString() == "High";
            if (high ? stats.value(*stat) < stats.value(otherStat) : stats.value(*stat) > stats.value(otherStat))
                return false;
        }
        return true;
    };
    std::vector<std::size_t> found;
    const core::Dynamic& endings = shipped().endings();
    for (std::size_t i = 0; i + 1 < endings.size(); ++i)
        if (holds(endings[i], "statOne", "statOneCheck") && holds(endings[i], "statTwo", "statTwoCheck"))
            found.push_back(i);
    return found;
}

const char* const STAT_NAMES[] = {"PigRep", "VavaRep", "RestaurantQuality", "PigWealth", "VavaWealth"};
} // namespace

TEST(ShippedStory, HasNoFault)
{
    const auto faults = StoryChecker(shipped()).check();
    for (const auto& fault : faults)
        ADD_FAILURE() << fault.toString();
}

TEST(ShippedStory, WearsNoPhraseOut)
{
    for (const auto& fault : storycheck::PhraseCheck::check(shipped()))
        ADD_FAILURE() << fault.toString();
}

TEST(ShippedStory, TellsEachStatChangeInASentenceOfTheStory)
{
    // A sentence of a few words around a token ("The Pigs gain 2 reputation.") is typed on a screen of its own.
    static constexpr std::size_t SHORTEST_STAT_SENTENCE = 7;
    storycheck::PhraseCheck::forEachTypedText(
        shipped(),
        [](const std::string& file, const std::string& path, const std::string& text)
        {
            for (const auto& sentence : storycheck::TextRules::splitSentences(text))
            {
                if (sentence.find('{') == std::string::npos)
                    continue;
                const std::string shown = storycheck::TextRules::renderTokens(sentence);
                std::size_t words = 0;
                for (std::size_t i = 0; i < shown.size(); ++i)
                    words += shown[i] != ' ' && (i == 0 || shown[i - 1] == ' ');
                EXPECT_GE(words, SHORTEST_STAT_SENTENCE) << file << ": " << path << ": a bare stat line: " << shown;
            }
        });
}

TEST(ShippedStory, QuotesTypographically)
{
    storycheck::PhraseCheck::forEachTypedText(
        shipped(),
        [](const std::string& file, const std::string& path, const std::string& text)
        {
            EXPECT_EQ(text.find_first_of("\"'"), std::string::npos)
                << file << ": " << path << ": a straight quote among the typographic ones: " << text;
        });
}

TEST(ShippedStory, FortunesOfADeckEndEachTheirOwnWay)
{
    // A side draws up to seven of its deck in one game: a closing line met twice reads as a stock phrase.
    for (const Side side : {Side::Vava, Side::Pigs})
    {
        std::map<std::string, std::size_t> endings;
        const core::Dynamic& deck = shipped().fortunes(side);
        for (std::size_t i = 0; i < deck.size(); ++i)
        {
            auto sentences = storycheck::TextRules::splitSentences(deck[i].toString());
            // The split leaves an empty piece after a final full stop.
            while (sentences.size() > 1 && sentences.back().empty())
                sentences.pop_back();
            const auto [at, fresh] = endings.emplace(sentences.back(), i);
            EXPECT_TRUE(fresh) << StoryLibrary::fortuneFile(side) << ": fortunes " << at->second << " and " << i
                               << " both end \"" << sentences.back() << "\"";
        }
    }
}

TEST(ShippedStory, SevenDaysAtOneRegionNeverDrawNothing)
{
    // The side under test picks the same region every day; the other side plays anywhere, at random.
    for (int region = 0; region < REGION_COUNT; ++region)
        for (const Side side : {Side::Vava, Side::Pigs})
            for (std::uint32_t seed = 0; seed < 40; ++seed)
            {
                PlaySimulator game(shipped(), seed);
                const bool testedSideFirst = seed % 2 == 0;
                for (int day = 1; day <= DAYS; ++day)
                    for (int turn = 0; turn < 2; ++turn)
                    {
                        if ((turn == 0) == testedSideFirst)
                        {
                            const int choices = game.sideChoiceCount(region, side);
                            ASSERT_GT(choices, 0) << StoryLibrary::storyFile(region, side)
                                                  << ": no side event left on day " << day << " (seed " << seed << ")";
                            auto& random = game.random();
                            const TurnPick pick{region, std::uniform_int_distribution<int>(0, 1)(random),
                                                std::uniform_int_distribution<int>(0, choices - 1)(random)};
                            ASSERT_TRUE(game.play(side, pick));
                        }
                        else
                        {
                            const auto pick = randomTurn(game, other(side));
                            ASSERT_TRUE(pick && game.play(other(side), *pick));
                        }
                    }
            }
}

TEST(ShippedStory, EveryEndingCanBeReachedInPlay)
{
    // Both players steer towards one ending; it counts as reached when its stat ends strictly highest and the other
    // strictly lowest, so that its record is the only candidate.
    for (int high = 0; high < StatSheet::STAT_COUNT; ++high)
        for (int low = 0; low < StatSheet::STAT_COUNT; ++low)
        {
            if (high == low)
                continue;
            const auto highStat = static_cast<StatSheet::Stat>(high);
            const auto lowStat = static_cast<StatSheet::Stat>(low);
            const Score score = [&](const StatSheet& stats)
            {
                // The worse of the two margins first, their sum to break ties.
                return 10.0 * margin(stats, highStat, lowStat) + stats.value(highStat) - stats.value(lowStat);
            };
            bool reached = false;
            for (std::uint32_t seed = 0; seed < 20 && !reached; ++seed)
            {
                PlaySimulator game(shipped(), seed);
                const Side first = seed % 2 == 0 ? Side::Vava : Side::Pigs;
                for (int turn = 0; turn < 2 * DAYS; ++turn)
                {
                    const Side side = turn % 2 == 0 ? first : other(first);
                    ASSERT_TRUE(game.play(side, greedyTurn(game, side, score, 0.15)));
                }
                if (margin(game.stats(), highStat, lowStat) > 0)
                {
                    const auto endings = qualifyingEndings(game.stats());
                    ASSERT_EQ(endings.size(), 1u) << STAT_NAMES[high] << " highest, " << STAT_NAMES[low] << " lowest";
                    const core::Dynamic& ending = shipped().endings()[endings.front()];
                    EXPECT_EQ(ending["statOne"].toString(), STAT_NAMES[high]);
                    EXPECT_EQ(ending["statTwo"].toString(), STAT_NAMES[low]);
                    reached = true;
                }
            }
            EXPECT_TRUE(reached) << "no game in 20 reached " << STAT_NAMES[high] << " highest and " << STAT_NAMES[low]
                                 << " lowest";
        }
}

TEST(ShippedStory, EitherSideCanLeadTheNewspaper)
{
    // Days 2, 3, 5, 6 and 7 print the leader's page: a side playing for the lead against a random opponent must be
    // able to take each of them.
    for (const Side side : {Side::Vava, Side::Pigs})
    {
        const Score score = [&](const StatSheet& stats)
        {
            const auto& v = stats.values();
            const int pigs = std::max(v[StatSheet::REP_PIGS], v[StatSheet::WEALTH_PIGS]);
            const int vava =
                std::max({v[StatSheet::REP_VAVA], v[StatSheet::RESTAURANT_QUALITY], v[StatSheet::WEALTH_VAVA]});
            return (side == Side::Pigs ? pigs - vava : vava - pigs) + (stats.leader() == side ? 100.0 : 0.0);
        };
        for (const int day : {2, 3, 5, 6, 7})
        {
            bool led = false;
            for (std::uint32_t seed = 0; seed < 20 && !led; ++seed)
            {
                PlaySimulator game(shipped(), 1000 + seed);
                const Side first = seed % 2 == 0 ? side : other(side);
                for (int turn = 0; turn < 2 * day; ++turn)
                {
                    const Side onTurn = turn % 2 == 0 ? first : other(first);
                    const auto pick =
                        onTurn == side ? std::optional(greedyTurn(game, onTurn, score, 0.0)) : randomTurn(game, onTurn);
                    ASSERT_TRUE(pick && game.play(onTurn, *pick));
                }
                led = game.stats().leader() == side;
            }
            EXPECT_TRUE(led) << storycheck::sideName(side) << " never led the newspaper of day " << day;
        }
    }
}
