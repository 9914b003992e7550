/*
 * Tests the shuffling and dealing of two decks of fortune strings read from JSON texts. The
 * fixture installs the texts and draws() scripts the random source, so an expected order can be
 * worked out by hand. Texts and draws must be set before a FortuneTeller is built, because the
 * constructor reads and shuffles both decks; pop then takes strings from the end. The random
 * source is static and would outlast the test, so TearDown goes back to the platform's.
 */
#include "vava/util/FortuneTeller.h"

#include "TextAssets.h"

#include "core/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

using vava::FortuneTeller;
using Strings = std::vector<std::string>;

namespace
{
class FortuneTellerTest : public ::testing::Test
{
protected:
    void SetUp() override { assets = vava::test::TextAssets::install(); }
    void TearDown() override
    {
        FortuneTeller::usePlatformRandom();
        kit::Assets::reset();
    }

    /// The random source hands out these draws in order, then 0.
    void draws(std::deque<double> values)
    {
        // The lambda owns its copy of the queue and is mutable so that it can use it up; a new
        // call to draws() starts a new script.
        FortuneTeller::setRandomSource(
            [values]() mutable
            {
                if (values.empty())
                    return 0.0;
                const double v = values.front();
                values.pop_front();
                return v;
            });
    }

    std::shared_ptr<vava::test::TextAssets> assets;
};

TEST_F(FortuneTellerTest, ShuffleDrawsAmongTheStringsLeft)
{
    // Four strings: 0.5 x 4 picks index 2 ("c"); 0.99 x 3 picks 2 of [a b d] ("d"); 0 x 2 picks "a";
    // the last is "b".
    draws({0.5, 0.99, 0.0, 0.3});
    // With one string left, 0.3 x 1 still gives index 0, so the fourth draw cannot change the
    // result.
    Strings deck = {"a", "b", "c", "d"};
    EXPECT_EQ(FortuneTeller::shuffleFortunes(deck), (Strings{"c", "d", "a", "b"}));
    EXPECT_TRUE(deck.empty()) << "the argument is used up";

    Strings empty;
    EXPECT_TRUE(FortuneTeller::shuffleFortunes(empty).empty());
}

TEST_F(FortuneTellerTest, AStrayRandomSourceStillPicksAString)
{
    // These values lie outside the usual range of 0 up to but not including 1. 1.0 x 2 gives 2,
    // past the end, and is held to index 1, "b"; the negative draw is held to index 0, the
    // remaining "a".
    draws({1.0, -0.5});
    Strings deck = {"a", "b"};
    EXPECT_EQ(FortuneTeller::shuffleFortunes(deck), (Strings{"b", "a"}));
}

TEST_F(FortuneTellerTest, ReadsBothDecksAndHandsOutFromTheEnd)
{
    assets->texts[FortuneTeller::FORTUNES_PIGS] = R"(["p1", "p2", "p2"])";
    assets->texts[FortuneTeller::FORTUNES_VAVA] = R"(["only one"])";
    draws({0.0, 0.0, 0.0, 0.0}); // every draw takes the first string left: the file's order
    FortuneTeller teller;
    EXPECT_EQ(teller.fortunesPigs, (Strings{"p1", "p2", "p2"}));
    EXPECT_EQ(teller.fortunesVava, (Strings{"only one"}));

    EXPECT_EQ(teller.pop("Vava"), "only one");
    EXPECT_EQ(teller.pop("Vava"), std::nullopt) << "an empty deck gives nothing";
    EXPECT_TRUE(teller.fortunesVava.empty());

    // The loop ends on the empty optional that pop returns for a used-up deck.
    Strings drawn;
    while (auto fortune = teller.pop("Pigs"))
        drawn.push_back(*fortune);
    EXPECT_EQ(drawn, (Strings{"p2", "p2", "p1"})) << "each string of the file once, a doubled one twice";
}

TEST_F(FortuneTellerTest, AnEmptyFileGivesAnEmptyDeck)
{
    // An empty array is a valid deck, whereas a missing file is an error, so both texts are
    // supplied here.
    assets->texts[FortuneTeller::FORTUNES_PIGS] = "[]";
    assets->texts[FortuneTeller::FORTUNES_VAVA] = R"(["v"])";
    FortuneTeller teller;
    EXPECT_TRUE(teller.fortunesPigs.empty());
    EXPECT_EQ(teller.pop("Pigs"), std::nullopt);
}

TEST_F(FortuneTellerTest, ABadFileIsAnErrorNamingIt)
{
    // Each text is put in the Pigs' file, and message is a fragment the error must contain.
    // Strings are counted from 0, so the 2 after "a" is reported as "fortune 1".
    const struct
    {
        const char* text;
        const char* message;
    } CASES[] = {
        {nullptr, "missing"},
        {"[\"a\", ", "line"},
        {R"({"a": 1})", "expected an array"},
        {R"(["a", 2])", "fortune 1"},
    };
    for (const auto& c : CASES)
    {
        // Erased first, so that the null case finds no file instead of the text of an earlier
        // case.
        assets->texts.erase(FortuneTeller::FORTUNES_PIGS);
        if (c.text)
            assets->texts[FortuneTeller::FORTUNES_PIGS] = c.text;
        // The other deck is valid, which leaves the Pigs' file as the one source of the error.
        assets->texts[FortuneTeller::FORTUNES_VAVA] = "[]";
        testing::internal::CaptureStdout();
        try
        {
            FortuneTeller teller;
            ADD_FAILURE() << "no error for " << (c.text ? c.text : "a missing file");
        }
        catch (const core::Error& e)
        {
            const std::string message = e.what();
            EXPECT_NE(message.find(FortuneTeller::FORTUNES_PIGS), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        testing::internal::GetCapturedStdout();
    }
}
} // namespace
