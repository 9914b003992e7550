/*
 * Gives each game-rule class a seeded generator while a GameSeed lives. The sources are static, so
 * overlapping GameSeeds would replace each other's.
 */
#include "support/GameSeed.h"

#include "vava/entities/Region.h"
#include "vava/states/GameState.h"
#include "vava/util/FortuneTeller.h"

#include "gx/GxG.h"
#include "gx/math/GxRandom.h"

#include <functional>
#include <memory>
#include <random>

namespace support
{
namespace
{
// A uniform [0, 1) source from its own generator; 53 bits of one draw, the same on every platform.
std::function<double()> stream(std::uint32_t seed, std::uint32_t salt)
{
    // The salt fills the upper 32 bits: seed 7 becomes 0x100000007 with salt 1 and 0x200000007
    // with salt 2.
    auto engine = std::make_shared<std::mt19937_64>((static_cast<std::uint64_t>(salt) << 32) | seed);
    return [engine] { return static_cast<double>((*engine)() >> 11) * 0x1.0p-53; };
}
} // namespace

GameSeed::GameSeed(std::uint32_t seed) : _seed(seed)
{
    vava::GameState::random = stream(seed, 1);
    vava::Region::random = stream(seed, 2);
    vava::FortuneTeller::setRandomSource(stream(seed, 3));
}

GameSeed::~GameSeed()
{
    vava::GameState::random = nullptr;
    vava::Region::random = nullptr;
    vava::FortuneTeller::usePlatformRandom();
}

void GameSeed::seedEngine() const
{
    // The remainder plus one stays within 1 to 2147483646, so seed 0 becomes 1.
    if (GxG::random)
        GxG::random->set_initialSeed(GxRandom::rangeBound(static_cast<std::int32_t>(_seed % 2147483646U) + 1));
}
} // namespace support
