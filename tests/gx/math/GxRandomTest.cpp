/*
 * Checks the random generator against exact expected numbers. From seed 1 the state sequence is
 * fixed, so the DRAWS table serves two purposes: it supplies the raw values from which results can
 * be worked out by hand, and comparing get_currentSeed() with its entries shows how many draws a
 * call used up. Changing how many draws a method takes, or in what order, therefore breaks
 * expectations even if its results stay plausible. Most tests build their own generators and share
 * no state, apart from the static helper array that the getObject test inspects.
 */
#include "gx/math/GxRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace
{
// The state sequence from seed 1: each is the previous times 48271 modulo 2^31 - 1.
constexpr std::int64_t DRAWS[] = {48271,      182605794, 1291394886, 1914720637, 2078669041, 407355683,
                                  1105902161, 854716505, 564586691,  1596680831, 192302371,  1203428207};
} // namespace

TEST(GxRandom, TheStateFollowsTheLehmerRecurrence)
{
    GxRandom random(1);
    for (const std::int64_t expected : DRAWS)
        EXPECT_EQ(random.generate(), static_cast<double>(expected));
    // Further on, the double step still matches exact 64-bit integer arithmetic.
    std::int64_t state = DRAWS[11];
    for (int i = 0; i < 10000; ++i)
    {
        // The product stays below 2147483646 * 48271, about 1.04e14. That fits 64-bit integers and
        // is also under 2^53, so a double holds it exactly and the two calculations can be
        // compared for equality.
        state = state * 48271 % 2147483647;
        ASSERT_EQ(random.generate(), static_cast<double>(state)) << "draw " << i;
    }
}

TEST(GxRandom, SeedsAreClampedIntoTheStateRange)
{
    const struct
    {
        // Both ends matter because the recurrence cannot leave zero: a state of 0 stays 0, and
        // 2147483647 is the modulus itself, so it would become 0 on the next draw. Hence 0 is
        // stored as 1 and 2147483647 as 2147483646.
        std::int32_t seed, stored;
    } CASES[] = {{0, 1}, {-5, 1}, {1, 1}, {2147483647, 2147483646}, {12345, 12345}};
    for (const auto& c : CASES)
    {
        GxRandom random(c.seed);
        EXPECT_EQ(random.get_initialSeed(), c.stored) << c.seed;
        EXPECT_EQ(random.get_currentSeed(), c.stored) << c.seed;
    }
    // Without a seed argument the value is unpredictable, so only its range and the agreement of
    // the two seeds can be checked.
    GxRandom unseeded;
    EXPECT_GE(unseeded.get_initialSeed(), 1);
    EXPECT_LE(unseeded.get_initialSeed(), 2147483646);
    EXPECT_EQ(unseeded.get_currentSeed(), unseeded.get_initialSeed());
    const std::int32_t fresh = unseeded.resetInitialSeed();
    EXPECT_EQ(fresh, unseeded.get_initialSeed());
    EXPECT_EQ(unseeded.get_currentSeed(), fresh);
}

TEST(GxRandom, IntegersFromSeedOne)
{
    GxRandom random(1);
    EXPECT_EQ(random.int_(), 48271) << "the defaults give the raw state";

    // Each roll is floor(draw / (2^31 - 1) * 6) + 1. The third draw is 0.601 of the range, giving
    // floor(3.61) + 1 = 4. Swapped bounds must give the same rolls from the same draws.
    const std::int32_t DICE[] = {1, 1, 4, 6, 6};
    GxRandom forward(1), backward(1);
    for (const std::int32_t expected : DICE)
    {
        EXPECT_EQ(forward.int_(1, 6), expected);
        EXPECT_EQ(backward.int_(6, 1), expected);
    }

    // The whole 32-bit range is 2^32 wide: floor(48271 / (2^31 - 1) * 2^32 - 2^31).
    GxRandom wide(1);
    EXPECT_EQ(wide.int_(INT32_MIN, INT32_MAX), -2147387106);
}

TEST(GxRandom, EqualBoundsDrawNothing)
{
    GxRandom random(1);
    const std::vector<std::int32_t> fives{5};
    // Equal bounds return before the exclusions count: 5 comes back although it is excluded.
    EXPECT_EQ(random.int_(5, 5, &fives), 5);
    EXPECT_EQ(random.float_(2.5, 2.5), 2.5);
    EXPECT_EQ(random.get_currentSeed(), 1);
}

TEST(GxRandom, ExcludedValuesAreSkipped)
{
    GxRandom random(1);
    const std::vector<std::int32_t> lowTwo{1, 2};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(random.int_(1, 3, &lowTwo), 3);
    const std::vector<double> half{0.5};
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(random.float_(0, 1, &half), 0.5);
}

TEST(GxRandom, ExclusionsCoveringTheRangeStillEnd)
{
    GxRandom random(1);
    // With no value left to return, the call must still finish, and it then gives a value from the
    // range even though that value is excluded.
    const std::vector<std::int32_t> all{1, 2, 3};
    const std::int32_t value = random.int_(1, 3, &all);
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 3);

    // A range two doubles wide, both excluded.
    const double next = std::nextafter(1.0, 2.0);
    const std::vector<double> both{1.0, next};
    const double f = random.float_(1.0, next, &both);
    EXPECT_TRUE(f == 1.0 || f == next);

    // A free value that drawing hardly ever hits is still found.
    std::vector<std::int32_t> allButOne;
    for (std::int32_t i = 0; i < 10000; ++i)
        if (i != 7777)
            allButOne.push_back(i);
    // A single draw hits 7777 with a chance of 1 in 10000, so redrawing alone could not be relied
    // on to end with it.
    EXPECT_EQ(random.int_(0, 9999, &allButOne), 7777);
}

TEST(GxRandom, NormalValuesComeInPairs)
{
    GxRandom random(1);
    // Two draws make two normal values. With angle = 2 * pi * draw1 / (2^31 - 1), about 0.000141,
    // and radius = sqrt(-2 * ln(1 - draw2 / (2^31 - 1))), about 0.4216, the expected values are
    // radius * cos(angle) and radius * sin(angle).
    EXPECT_NEAR(random.floatNormal(), 0.42158433582773136, 1e-15);
    const std::int32_t afterPair = random.get_currentSeed();
    EXPECT_EQ(afterPair, DRAWS[1]);
    EXPECT_NEAR(random.floatNormal(), 5.95416366121392e-05, 1e-18);
    EXPECT_EQ(random.get_currentSeed(), afterPair) << "the spare needs no draw";

    // The spare survives a reseed and is scaled by the call that returns it.
    GxRandom reseeded(1);
    (void)reseeded.floatNormal();
    reseeded.set_initialSeed(99);
    EXPECT_NEAR(reseeded.floatNormal(10, 2), 10 + 2 * 5.95416366121392e-05, 1e-12);
    EXPECT_EQ(reseeded.get_currentSeed(), 99);
}

TEST(GxRandom, ChancesAlwaysDraw)
{
    GxRandom random(1);
    // Even the certain outcomes 0 and 100 use up a draw, so changing a chance does not shift the
    // values that later calls get.
    EXPECT_FALSE(random.bool_(0));
    EXPECT_EQ(random.get_currentSeed(), DRAWS[0]);
    EXPECT_TRUE(random.bool_(100));
    EXPECT_EQ(random.get_currentSeed(), DRAWS[1]);
    // Draws 3 and 4 are at 60.1% and 89.2% of the range: above an even chance.
    EXPECT_EQ(random.sign(), -1);
    EXPECT_FALSE(random.bool_());
}

TEST(GxRandom, WeightedPick)
{
    GxRandom random(1);
    EXPECT_EQ(random.weightedPick({0, 0}), 0);
    EXPECT_EQ(random.weightedPick({}), 0);
    EXPECT_EQ(random.get_currentSeed(), 1) << "a zero total draws nothing";

    // r = draw / (2^31 - 1) * 4: index 0 when r < 1, else 1.
    const std::int32_t PICKS[] = {0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1};
    for (const std::int32_t expected : PICKS)
        EXPECT_EQ(random.weightedPick({1, 3}), expected);
}

TEST(GxRandom, GetObjectPicksWithinItsIndexRange)
{
    GxRandom random(1);
    const std::vector<std::shared_ptr<int>> none;
    EXPECT_EQ(random.getObject(none), nullptr);
    EXPECT_EQ(random.get_currentSeed(), 1);

    std::vector<std::shared_ptr<int>> members;
    for (int i = 0; i < 5; ++i)
        members.push_back(std::make_shared<int>(i));
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(*random.getObject(members, nullptr, 2, 3));
    EXPECT_EQ(seen, (std::set<int>{2, 3}));
    // The shared helper ends with one entry for each index in 2..3, not one for each of the five
    // members.
    EXPECT_EQ(GxRandom::_arrayFloatHelper.size(), 2u);

    // Reversed and out-of-range indices are clamped and put in order; a zero weight is never chosen.
    const std::vector<double> weights{0, 0, 0, 1, 0};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(*random.getObject(members, &weights, 9, -3), 3);
}

TEST(GxRandom, ColorDrawsRedGreenBlueThenAlpha)
{
    // Channels floor(draw / (2^31 - 1) * 256) of the first four draws: 0, 21, 153, 228.
    GxRandom random(1);
    // In hex the channels are red 00, green 15, blue 99 and alpha E4, packed as alpha, red, green,
    // blue. Drawing them in another order would swap the bytes.
    EXPECT_EQ(random.color(), 0xE4001599u);

    GxRandom grey(1);
    EXPECT_EQ(grey.color(std::nullopt, std::nullopt, std::nullopt, true), 0x15000000u) << "red, then alpha";

    GxRandom opaque(1);
    EXPECT_EQ(opaque.color(std::nullopt, std::nullopt, 0xFF), 0xFF001599u);
    EXPECT_EQ(opaque.get_currentSeed(), DRAWS[2]) << "three draws";

    GxRandom fixed(1);
    EXPECT_EQ(fixed.color(0x80102030u, 0x80102030u), 0x80102030u);
    EXPECT_EQ(fixed.get_currentSeed(), 1) << "equal bounds draw nothing";
}

TEST(GxRandom, SeedSetters)
{
    GxRandom random(7);
    // Setting the current seed moves only the position in the sequence, while setting the initial
    // seed also restarts it.
    random.set_currentSeed(1);
    EXPECT_EQ(random.get_initialSeed(), 7);
    EXPECT_EQ(random.generate(), 48271);

    random.set_initialSeed(1);
    EXPECT_EQ(random.get_initialSeed(), 1);
    EXPECT_EQ(random.generate(), 48271) << "the sequence restarts";
    EXPECT_EQ(GxRandom::rangeBound(-1), 1);
    EXPECT_EQ(GxRandom::rangeBound(2147483647), 2147483646);
}
